#pragma once

#include "airplane/aeroplane_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Spins a propeller model with the throttle of the flight model on the same object: maxRpm at
// full throttle, standing still at throttle 0.
class SimplePropellerAnimator : public engine::Component {
 public:
  // Turns the spin rate into degrees per second. A true rpm conversion would be 6; the model
  // spins ten times faster than its nominal rate, which is what reads as a blur on screen.
  static constexpr float RPM_TO_DPS = 60.0f;

  engine::Ref<engine::Transform> propellerModel;
  float maxRpm = 2000.0f;
  // Spin about the model's local x axis instead of its y axis.
  bool rotateAroundX = false;

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::Ref<AeroplaneController> _airplane;
};
