/*
 * Maps the fuel linearly to a needle angle.
 */
#include "fuel/fuel_progress_bar_dial.h"

#include "engine/core/transform.h"

void FuelProgressBarDial::DrawAmount(float fuel) {
  if (!dialHand) return;
  // A quarter tank gives 45 degrees; 1.25 gives -135, past the full mark.
  const float degrees = fuel * -180.0f + 90.0f;
  dialHand->transform().SetRotation(
      glm::angleAxis(glm::radians(degrees), engine::vec3(0.0f, 0.0f, 1.0f)));
}
