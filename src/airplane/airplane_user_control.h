#pragma once

#include "airplane/aeroplane_controller.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

// The player's hands on the stick: every physics step it reads the named input axes and buttons,
// applies the control options (ControlsPrefs) and steps the flight model on the same object.
//
// The stick asks for an attitude, not a rate: a full "Roll" deflection asks for a bank of
// maxRollAngle degrees and a full "Pitch" deflection for a pitch of maxPitchAngle degrees, each
// times the player's steering sensitivity (SteeringPrefs::StickScale), and the
// inputs handed to the flight model are the remaining errors in radians, limited to +-1. A centred
// stick therefore asks for level flight. The throttle always winds towards full unless "Brakes"
// is held.
//
// Placed disabled in the flight scene; the level start sequence enables it. For the first
// 3 seconds after it is first enabled the flight model's aerodynamic effect is held at 0, which
// lets the plane leave the platform without the nose being pulled about.
class AirplaneUserControl : public engine::Component {
 public:
  static constexpr const char* ROLL_AXIS = "Roll";
  static constexpr const char* PITCH_AXIS = "Pitch";
  static constexpr const char* YAW_AXIS = "Yaw";
  static constexpr const char* MOUSE_Y_AXIS = "Mouse Y";
  static constexpr const char* BRAKES_BUTTON = "Brakes";
  // How long the aerodynamic effect is held at 0 after the input is first switched on.
  static constexpr float SOFT_START_SECONDS = 3.0f;

  float maxRollAngle = 80.0f;   // degrees of bank for a full "Roll" deflection
  float maxPitchAngle = 80.0f;  // degrees of pitch for a full "Pitch" deflection
  // Added to the scaled stick (x roll, y pitch, in stick units) by the aim assist while it helps
  // the nose onto a pickup; zero otherwise, and then the player's stick alone steers.
  engine::vec2 assistNudge{0.0f};

  // Turns the stick positions (wanted attitudes in -1..1, throttle -1 or +1) into the remaining
  // errors that the flight model takes as inputs. Changes its arguments in place.
  void AdjustInputForMobileControls(float& roll, float& pitch, float& throttle) const;

  AeroplaneController* airplane() const { return _airplane.get(); }

 protected:
  void OnCreated() override;
  void OnFirstActivated() override;
  void OnPhysicsStep() override;

 private:
  engine::Sequence SoftStart();

  engine::Ref<AeroplaneController> _airplane;
};
