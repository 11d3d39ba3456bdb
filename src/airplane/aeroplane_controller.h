#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

// The flight model of the player's plane: turns roll, pitch, yaw, throttle and air-brake input
// into forces, a torque, a velocity correction and drag on the plane's rigid body. It is stepped
// by whoever calls Move, once per physics step; it reads no input itself.
//
// Frame: y up; the body's right is +x, up +y, nose +z. PitchAngle > 0 means the nose is below the
// horizon, RollAngle > 0 the right wing down. Positive inputs lower the nose, lower the right wing
// and turn the nose right.
class AeroplaneController : public engine::Component {
 public:
  float m_MaxEnginePower = 40.0f;     // engine force at full throttle, along the nose
  float m_Lift = 0.002f;              // lift = ForwardSpeed^2 * m_Lift * zero-lift * aero factor
  float m_ZeroLiftSpeed = 300.0f;     // forward speed at which lift has faded to nothing
  float m_RollEffect = 1.0f;          // torque gain of roll input about the nose
  float m_PitchEffect = 1.0f;         // torque gain of pitch input about the wing axis
  float m_YawEffect = 0.2f;           // torque gain of yaw input about the body's up
  float m_BankedTurnEffect = 0.5f;    // turn about the body's up while banked
  float m_AerodynamicEffect = 0.02f;  // pull of the velocity to the nose and the nose to the motion
  float m_AutoTurnPitch = 0.5f;       // extra nose-up in a bank without pitch input
  float m_AutoRollLevel = 0.2f;       // rolls the wings level without roll input
  float m_AutoPitchLevel = 0.2f;      // pitches the nose to the horizon without pitch input
  float m_AirBrakesEffect = 3.0f;     // factor on the linear drag while braking
  float m_ThrottleChangeSpeed = 0.3f;   // throttle change per second at full throttle input
  float m_DragIncreaseFactor = 0.001f;  // linear drag added per unit of speed
  float m_MaxSpeed = 10.0f;             // speed cap, world units per second

  float Altitude() const { return _altitude; }
  float Throttle() const { return _throttle; }
  bool AirBrakes() const { return _airBrakes; }
  float ForwardSpeed() const { return _forwardSpeed; }
  float EnginePower() const { return _enginePower; }
  float RollAngle() const { return _rollAngle; }
  float PitchAngle() const { return _pitchAngle; }
  float RollInput() const { return _rollInput; }
  float PitchInput() const { return _pitchInput; }
  float YawInput() const { return _yawInput; }
  float ThrottleInput() const { return _throttleInput; }
  float MaxEnginePower() const { return m_MaxEnginePower; }
  float MaxSpeed() const { return m_MaxSpeed; }
  float AerodynamicEffect() const { return m_AerodynamicEffect; }
  void SetAerodynamicEffect(float value) { m_AerodynamicEffect = value; }

  // Stores the inputs and runs one step of the flight model. Called once per physics step.
  // Allocates nothing.
  void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
  // From now on the throttle winds down to 0, whatever the throttle input.
  void Immobilize();
  // Called by the object resetter: the plane may fly again. Throttle, angles and the aero factor
  // carry on as they are.
  void Reset() override;

 protected:
  void OnFirstActivated() override;

 private:
  void ClampInputs();
  void CalculateRollAndPitchAngles();
  void AutoLevel();
  void CalculateForwardSpeed();
  void ControlThrottle();
  void CalculateDrag();
  void CaluclateAerodynamicEffect();
  void CalculateLinearForces();
  void CalculateTorque();
  void CalculateAltitude();
  void LimitVelocity();

  float _altitude = 0.0f;
  float _throttle = 0.0f;
  bool _airBrakes = false;
  float _forwardSpeed = 0.0f;
  float _enginePower = 0.0f;
  float _rollAngle = 0.0f;
  float _pitchAngle = 0.0f;
  float _rollInput = 0.0f;
  float _pitchInput = 0.0f;
  float _yawInput = 0.0f;
  float _throttleInput = 0.0f;

  float m_OriginalDrag = 0.0f;
  float m_OriginalAngularDrag = 0.0f;
  float m_AeroFactor = 0.0f;
  bool m_Immobilized = false;
  float m_BankedTurnAmount = 0.0f;
  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Rigidbody* _body = nullptr;  // m_Rigidbody, checked alive at the start of each Move
};
