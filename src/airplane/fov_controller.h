#pragma once

#include "airplane/aeroplane_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

// Widens the main camera's field of view with the square of the airplane's speed: the base field
// of view at rest, maxFovChangeFactor times it at the flight model's speed cap. Not clamped, so a
// plane pushed past the cap (a dive) widens it further. Updated every physics step.
class FOVController : public engine::Component {
 public:
  static constexpr const char* MISSING_INPUT_ERROR =
      "AERIVO StartLevelSequence: an AeroplaneUserControl component is missing in the scene";

  float maxFovChangeFactor = 1.2f;

  float baseFov() const { return _baseFov; }

 protected:
  void OnFirstActivated() override;
  void OnPhysicsStep() override;

 private:
  engine::Ref<engine::SceneObject> _airplane;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::Rigidbody> _airplaneRigidBody;
  float _baseFov = 0.0f;
  float _maxFovIncrease = 0.0f;
  float _maxSpeedSqr = 0.0f;
  bool _ready = false;
};
