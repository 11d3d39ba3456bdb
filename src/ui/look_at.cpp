/*
 * Turns its object towards the target each frame, if there is one.
 */
#include "ui/look_at.h"

void LookAt::OnFrame() {
  if (const engine::Transform* goal = target.get()) transform().LookAt(goal->position());
}
