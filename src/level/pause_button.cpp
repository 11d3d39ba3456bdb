/*
 * Passes a click on to the first PauseController, if one exists.
 */
#include "level/pause_button.h"

#include "engine/core/scene.h"
#include "level/pause_controller.h"

void PauseButton::OnClick() {
  if (!active) return;
  if (auto* controller = engine::FindFirst<PauseController>()) controller->Pause();
}
