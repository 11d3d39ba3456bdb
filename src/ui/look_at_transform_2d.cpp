/*
 * Turns fully towards the target and then keeps only the yaw, which drops the tilt towards a
 * higher or lower target.
 */
#include "ui/look_at_transform_2d.h"

void LookAtTransform2D::TurnTowards(engine::Transform& self, const engine::Transform& target) {
  self.LookAt(target.position());
  self.SetEulerAngles({0.0f, self.eulerAngles().y, 0.0f});
}

void LookAtTransform2D::OnFrame() {
  if (const engine::Transform* goal = target.get()) TurnTowards(transform(), *goal);
}
