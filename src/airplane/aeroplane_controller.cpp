/*
 * Steps a simplified flight model on a rigid body. Move stores the inputs, then runs the stages in
 * a fixed order, passing results along in members: angles feed the levelling inputs, forward speed
 * feeds drag, lift and torque, and the aero factor scales lift and torque. Because of these
 * dependencies the stages cannot be reordered freely. The speed cap comes last, after the stage
 * that rewrites the velocity.
 */
#include "airplane/aeroplane_controller.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"

using namespace engine;

namespace {
// The torque the wheels are given when the plane comes into play, enough to creep forward.
constexpr float kWheelMotorTorque = 0.18f;
// The altitude ray starts this far below the plane, clear of the plane's own colliders.
constexpr float kAltitudeRayDrop = 10.0f;
}  // namespace

void AeroplaneController::OnFirstActivated() {
  Rigidbody* body = GetComponent<Rigidbody>();
  m_Rigidbody = body;
  if (body != nullptr) {
    // The body's own drag values are kept as a base, because CalculateDrag overwrites them on
    // every step; building on the current values would compound the drag.
    m_OriginalDrag = body->drag();
    m_OriginalAngularDrag = body->angularDrag();
  }
  std::vector<WheelCollider*> wheels;
  for (Transform* child : transform().children()) {
    wheels.clear();
    child->sceneObject().GetComponentsInChildren<WheelCollider>(wheels);
    for (WheelCollider* wheel : wheels) wheel->motorTorque = kWheelMotorTorque;
  }
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool airBrakes) {
  _rollInput = rollInput;
  _pitchInput = pitchInput;
  _yawInput = yawInput;
  _throttleInput = throttleInput;
  _airBrakes = airBrakes;
  _body = m_Rigidbody.get();
  // Without a live body the inputs are still stored, but the angles, throttle and altitude stay as
  // they were.
  if (_body == nullptr) return;

  // Clamping comes before AutoLevel, so the levelling inputs set there are not limited to -1..1.
  ClampInputs();
  CalculateRollAndPitchAngles();
  AutoLevel();
  CalculateForwardSpeed();
  ControlThrottle();
  CalculateDrag();
  CaluclateAerodynamicEffect();
  CalculateLinearForces();
  CalculateTorque();
  CalculateAltitude();
  LimitVelocity();
}

void AeroplaneController::Immobilize() {
  m_Immobilized = true;
}

void AeroplaneController::Reset() {
  m_Immobilized = false;
}

void AeroplaneController::ClampInputs() {
  _rollInput = std::clamp(_rollInput, -1.0f, 1.0f);
  _pitchInput = std::clamp(_pitchInput, -1.0f, 1.0f);
  _yawInput = std::clamp(_yawInput, -1.0f, 1.0f);
  _throttleInput = std::clamp(_throttleInput, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles() {
  vec3 flatForward = transform().forward();
  flatForward.y = 0.0f;
  // Nose straight up or down: no horizon to measure against, the angles stay as they were.
  // "Straight" allows for rounding: a flat part too short to normalise counts as none, rather
  // than snapping both angles to 0.
  flatForward = SafeNormalize(flatForward);
  if (flatForward == vec3(0.0f)) return;
  // The level heading is expressed in the plane's own axes: its height over its forward part gives
  // the pitch. With the nose below the horizon the heading lies above the nose, so the angle is
  // positive.
  const vec3 localFlatForward = transform().InverseTransformDirection(flatForward);
  _pitchAngle = std::atan2(localFlatForward.y, localFlatForward.z);
  const vec3 flatRight = glm::cross(kUp, flatForward);
  const vec3 localFlatRight = transform().InverseTransformDirection(flatRight);
  _rollAngle = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel() {
  m_BankedTurnAmount = std::sin(_rollAngle);
  // Levelling acts only at an input of exactly 0. A roll angle of 0.5 rad with a gain of 0.2 gives
  // an input of -0.1, rolling back towards level.
  if (_rollInput == 0.0f) _rollInput = -_rollAngle * m_AutoRollLevel;
  if (_pitchInput == 0.0f) {
    // The second term raises the nose in a bank to either side: at 30 degrees the sine is 0.5, its
    // square 0.25, and a gain of 0.5 adds -0.125.
    _pitchInput = -_pitchAngle * m_AutoPitchLevel -
                  std::abs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
  }
}

void AeroplaneController::CalculateForwardSpeed() {
  const vec3 localVelocity = transform().InverseTransformDirection(_body->velocity());
  // Sliding backwards counts as 0, which also removes lift and torque.
  _forwardSpeed = std::max(0.0f, localVelocity.z);
}

void AeroplaneController::ControlThrottle() {
  // Replaces the pilot's input. At a change speed of 0.3 the throttle falls by 0.15 per second, so
  // full throttle takes about 6.7 seconds to reach 0.
  if (m_Immobilized) _throttleInput = -0.5f;
  _throttle = std::clamp(_throttle + _throttleInput * Time::fixedStep() * m_ThrottleChangeSpeed,
                         0.0f, 1.0f);
  _enginePower = _throttle * m_MaxEnginePower;
}

void AeroplaneController::CalculateDrag() {
  const float extraDrag = glm::length(_body->velocity()) * m_DragIncreaseFactor;
  // The brakes multiply the whole drag, the speed term included.
  _body->SetDrag(_airBrakes ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect
                            : m_OriginalDrag + extraDrag);
  _body->SetAngularDrag(m_OriginalAngularDrag * _forwardSpeed);
}

void AeroplaneController::CaluclateAerodynamicEffect() {
  vec3 velocity = _body->velocity();
  // At standstill there is no direction to compare with the nose; the aero factor keeps its last
  // value.
  if (!(glm::dot(velocity, velocity) > 0.0f)) return;
  const float dt = Time::fixedStep();
  const vec3 forward = transform().forward();
  const float alignment = glm::dot(forward, SafeNormalize(velocity));
  // 1 when moving along the nose, 0 when moving across it; at 60 degrees the cosine of 0.5 gives
  // 0.25.
  m_AeroFactor = alignment * alignment;
  const float t = Clamp01(m_AeroFactor * _forwardSpeed * m_AerodynamicEffect * dt);
  velocity += (forward * _forwardSpeed - velocity) * t;
  _body->SetVelocity(velocity);

  velocity = _body->velocity();
  const double speedSqr = static_cast<double>(glm::dot(velocity, velocity));
  const double tenthOfCap = 0.1 * static_cast<double>(m_MaxSpeed);
  // The nose is turned towards the motion only above a tenth of the speed cap, so above 1 for a
  // cap of 10. Squares are compared to avoid a root.
  if (speedSqr > tenthOfCap * tenthOfCap) {
    const quat target = LookRotation(velocity, transform().up());
    _body->SetRotation(Slerp(_body->rotation(), target, m_AerodynamicEffect * dt));
  }
}

void AeroplaneController::CalculateLinearForces() {
  vec3 forces = _enginePower * transform().forward();
  // Perpendicular to both the motion and the wings; in level forward flight this points up.
  const vec3 liftDirection = SafeNormalize(glm::cross(_body->velocity(), transform().right()));
  // Falls from 1 at standstill to 0 at the zero-lift speed: at speed 10 of 300 it is about 0.97.
  // The test for 0 avoids a division by zero.
  const float zeroLiftFactor =
      m_ZeroLiftSpeed == 0.0f
          ? 0.0f
          : Clamp01((_forwardSpeed - m_ZeroLiftSpeed) / (0.0f - m_ZeroLiftSpeed));
  const float liftPower = _forwardSpeed * _forwardSpeed * m_Lift * zeroLiftFactor * m_AeroFactor;
  forces += liftPower * liftDirection;
  _body->AddForce(forces);
}

void AeroplaneController::CalculateTorque() {
  const Transform& t = transform();
  // Roll is subtracted because a positive turn about the nose would raise the right wing, while
  // positive input must lower it.
  vec3 torque = _pitchInput * m_PitchEffect * t.right() + _yawInput * m_YawEffect * t.up() -
                _rollInput * m_RollEffect * t.forward() +
                m_BankedTurnAmount * m_BankedTurnEffect * t.up();
  // No control authority at standstill or with the nose across the motion.
  _body->AddTorque(torque * _forwardSpeed * m_AeroFactor);
}

void AeroplaneController::CalculateAltitude() {
  const vec3 position = transform().position();
  RaycastHit hit;
  if (Physics::Raycast(position - kAltitudeRayDrop * kUp, -kUp, &hit)) {
    // Adds back the drop of the ray's start, so the altitude is measured from the plane. If
    // nothing is hit, the world height stands in.
    _altitude = hit.distance + kAltitudeRayDrop;
  } else {
    _altitude = position.y;
  }
}

void AeroplaneController::LimitVelocity() {
  const vec3 velocity = _body->velocity();
  if (glm::dot(velocity, velocity) > m_MaxSpeed * m_MaxSpeed) {
    // Shortens the velocity to the cap and keeps its direction.
    _body->SetVelocity(SafeNormalize(velocity) * m_MaxSpeed);
  }
}
