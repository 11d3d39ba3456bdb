#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/input/virtual_input.h"

namespace engine {

// Steering by tilting the device: registers a virtual axis and sets it every frame from the
// accelerometer.
//
// The measured angle, in degrees, of the gravity vector a (Input::acceleration()):
//   ForwardAxis (turning the device about the axis through the screen, like a steering wheel):
//     atan2(a.x, -a.y);
//   SidewaysAxis (tipping the top of the device towards or away from the player):
//     atan2(a.z, -a.y).
// Upright, both read 0. The axis value is (angle + centreAngleOffset) / fullTiltAngle, limited to
// -1..1: tilting by fullTiltAngle from the centre gives a full deflection. With no accelerometer
// reading (a = 0) the value is 0.
class TiltInput : public Component {
 public:
  enum class AxisOption { ForwardAxis, SidewaysAxis };

  std::string axisName = "Roll";
  AxisOption tiltAroundAxis = AxisOption::ForwardAxis;
  float fullTiltAngle = 25.0f;     // degrees for a full deflection
  float centreAngleOffset = 0.0f;  // degrees added to the measured angle (calibration)

  // The measured angle of this frame's reading, before the offset.
  float MeasuredAngle() const;
  float value() const { return _axis ? _axis->GetValue() : 0.0f; }

 protected:
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  std::shared_ptr<VirtualAxis> _axis;
};

}  // namespace engine
