#pragma once

#include "airplane/aeroplane_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Spins a propeller model with the throttle of the flight model on the same object: maxRpm at
// full throttle, standing still at throttle 0.
class SimplePropellerAnimator : public engine::Component {
 public:
  // The factor the spin rate is multiplied by to give degrees per second. Kept at 60 (one turn per
  // second per rpm would be 6): the model's blur was tuned to this rate.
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
