#include "airplane/airplane_user_control.h"

#include <algorithm>
#include <cmath>

#include "airplane/controls_prefs.h"
#include "airplane/steering_prefs.h"
#include "engine/core/math.h"
#include "engine/input/virtual_input.h"

using engine::VirtualInput;

void AirplaneUserControl::OnCreated() {
  _airplane = GetComponent<AeroplaneController>();
}

void AirplaneUserControl::OnFirstActivated() {
  StartSequence(SoftStart());
}

engine::Sequence AirplaneUserControl::SoftStart() {
  if (!_airplane) co_return;
  const float aerodynamicEffect = _airplane->AerodynamicEffect();
  _airplane->SetAerodynamicEffect(0.0f);
  co_await engine::WaitSeconds(SOFT_START_SECONDS);
  // The wait spans many frames, so the reference is tested again before the saved effect is put
  // back.
  if (_airplane) _airplane->SetAerodynamicEffect(aerodynamicEffect);
}

void AirplaneUserControl::OnPhysicsStep() {
  AeroplaneController* airplane = _airplane.get();
  if (airplane == nullptr) return;

  const float mouseY = ControlsPrefs::IsMouseEnabled() ? VirtualInput::GetAxis(MOUSE_Y_AXIS) : 0.0f;
  const float pitchSign = ControlsPrefs::IsInversePitch() ? -1.0f : 1.0f;
  float pitch = mouseY + pitchSign * VirtualInput::GetAxis(PITCH_AXIS);
  const float yaw = VirtualInput::GetAxis(YAW_AXIS);
  const bool airBrakes = VirtualInput::GetButton(BRAKES_BUTTON);
  float throttle = airBrakes ? -1.0f : 1.0f;
  // The roll option is shown on the settings screen but does not change the flight input.
  float roll = VirtualInput::GetAxis(ROLL_AXIS);
  // The sensitivity sets how much attitude a full stick asks for, whichever device moves it.
  const float scale = SteeringPrefs::StickScale();
  // The aim assist's nudge gives way to the stick: all of it centred, none at full deflection.
  roll = roll * scale + assistNudge.x * (1.0f - std::min(std::abs(roll), 1.0f));
  pitch = pitch * scale + assistNudge.y * (1.0f - std::min(std::abs(pitch), 1.0f));

  AdjustInputForMobileControls(roll, pitch, throttle);
  airplane->Move(roll, pitch, yaw, throttle, airBrakes);
}

void AirplaneUserControl::AdjustInputForMobileControls(float& roll, float& pitch,
                                                       float& throttle) const {
  const AeroplaneController* airplane = _airplane.get();
  if (airplane == nullptr) return;
  const float wantedRoll = roll * maxRollAngle * engine::kDegToRad;
  const float wantedPitch = pitch * maxPitchAngle * engine::kDegToRad;
  // Half stick wants 40 degrees, 0.698 rad; at a bank of 0.5 rad the input is 0.198. An error
  // beyond 1 rad, about 57 degrees, gives full input.
  roll = std::clamp(wantedRoll - airplane->RollAngle(), -1.0f, 1.0f);
  pitch = std::clamp(wantedPitch - airplane->PitchAngle(), -1.0f, 1.0f);
  // Throttle target: 1 without air brakes, 0 with them.
  throttle = std::clamp(throttle * 0.5f + 0.5f - airplane->Throttle(), -1.0f, 1.0f);
}
