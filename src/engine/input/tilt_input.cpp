/*
 * Feeds a named virtual axis from the accelerometer while the component is enabled: enabling
 * shares or registers the axis, each frame writes the scaled angle to it, and disabling lets it
 * go.
 */
#include "engine/input/tilt_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

float TiltInput::MeasuredAngle() const {
  const vec3 a = Input::acceleration();
  if (a == vec3(0.0f)) return 0.0f;
  const float along = tiltAroundAxis == AxisOption::ForwardAxis ? a.x : a.z;
  return std::atan2(along, -a.y) * kRadToDeg;
}

void TiltInput::OnEnabled() {
  if (VirtualInput::AxisExists(axisName)) {
    _axis = VirtualInput::VirtualAxisReference(axisName);  // share the one already there
  } else {
    _axis = std::make_shared<VirtualAxis>(axisName);
    VirtualInput::RegisterVirtualAxis(_axis);
  }
}

void TiltInput::OnFrame() {
  if (!_axis) return;
  if (Input::acceleration() == vec3(0.0f)) {
    _axis->Update(0.0f);
    return;
  }
  // The floor of 0.001 avoids a division by zero; with a range of 25, an angle of 10 gives 0.4.
  const float range = std::max(std::abs(fullTiltAngle), 0.001f);
  _axis->Update(std::clamp((MeasuredAngle() + centreAngleOffset) / range, -1.0f, 1.0f));
}

void TiltInput::OnDisabled() {
  // An axis registered since then under the same name is a different object and stays.
  if (_axis && VirtualInput::VirtualAxisReference(axisName) == _axis) {
    VirtualInput::UnRegisterVirtualAxis(axisName);
  }
  _axis.reset();
}

}  // namespace engine
