/*
 * Turns the propeller model once per frame by an angle proportional to the throttle.
 */
#include "airplane/simple_propeller_animator.h"

#include "engine/core/time.h"

void SimplePropellerAnimator::OnCreated() {
  _airplane = GetComponent<AeroplaneController>();
}

void SimplePropellerAnimator::OnFrame() {
  AeroplaneController* airplane = _airplane.get();
  engine::Transform* model = propellerModel.get();
  if (airplane == nullptr || model == nullptr) return;
  // At half throttle and a 0.02 s frame: 2000 * 0.5 * 0.02 * 60 = 1200 degrees.
  const float angle = maxRpm * airplane->Throttle() * engine::Time::deltaTime() * RPM_TO_DPS;
  model->Rotate(rotateAroundX ? engine::vec3{angle, 0.0f, 0.0f} : engine::vec3{0.0f, angle, 0.0f});
}
