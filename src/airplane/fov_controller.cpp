#include "airplane/fov_controller.h"

#include <glm/gtx/norm.hpp>

#include "airplane/airplane_user_control.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game_state/access_settings.h"

void FOVController::OnFirstActivated() {
  // The pilot input is placed disabled until the start sequence; it is found all the same.
  AirplaneUserControl* input = engine::FindFirst<AirplaneUserControl>();
  if (input == nullptr) {
    engine::Log::Error(MISSING_INPUT_ERROR);
    return;
  }
  _airplane = &input->sceneObject();
  _mainCamera = engine::Camera::main();
  if (_mainCamera) {
    _baseFov = _mainCamera->fieldOfView;
    _maxFovIncrease = _baseFov * (maxFovChangeFactor - 1.0f);
  }
  _airplaneRigidBody = input->sceneObject().GetComponent<engine::Rigidbody>();
  if (const auto* flightModel = input->sceneObject().GetComponent<AeroplaneController>()) {
    _maxSpeedSqr = flightModel->MaxSpeed() * flightModel->MaxSpeed();
  }
  _ready = true;
}

void FOVController::OnPhysicsStep() {
  if (!_ready) return;
  engine::Camera* camera = _mainCamera.get();
  const engine::Rigidbody* body = _airplaneRigidBody.get();
  // Without a speed cap the ratio means nothing; the view stays at its base.
  if (camera == nullptr || body == nullptr || _maxSpeedSqr <= 0.0f) return;
  // Reduced motion keeps the view still: the base field of view at every speed.
  const float gain =
      AccessSettings::ReducedMotion() ? 0.0f : glm::length2(body->velocity()) / _maxSpeedSqr;
  camera->fieldOfView = _baseFov + _maxFovIncrease * gain;
}
