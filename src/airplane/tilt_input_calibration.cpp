/*
 * Measures how the device is being held and stores the opposite angle as the tilt input's centre
 * offset. Play starts a measurement after a delay and unpausing starts one without it, but both
 * first ask whether tilt is enabled and do nothing when it reads as off. A popup is shown while
 * the sequence waits for the device to settle.
 */
#include "airplane/tilt_input_calibration.h"

#include <algorithm>
#include <cmath>

#include "airplane/controls_prefs.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "flight_events/pause_publisher.h"
#include "flight_events/ui_events_publisher.h"

void TiltInputCalibration::OnEnabled() {
  UIEventsPublisher::OnPlayEvent.Add<&TiltInputCalibration::CalibrateDelayed>(this);
  PausePublisher::OnUnPauseEvent.Add<&TiltInputCalibration::Calibrate>(this);
}

void TiltInputCalibration::OnDisabled() {
  UIEventsPublisher::OnPlayEvent.Remove<&TiltInputCalibration::CalibrateDelayed>(this);
  PausePublisher::OnUnPauseEvent.Remove<&TiltInputCalibration::Calibrate>(this);
}

void TiltInputCalibration::CalibrateDelayed() {
  if (ControlsPrefs::IsTiltEnabled()) StartCalibration(delayAfterStartPlay);
}

void TiltInputCalibration::Calibrate() {
  if (ControlsPrefs::IsTiltEnabled()) StartCalibration(0.0f);
}

void TiltInputCalibration::StartCalibration(float delay) {
  StartSequence(Calibration(delay));
}

engine::Sequence TiltInputCalibration::Calibration(float delay) {
  if (delay > 0.0f) co_await engine::WaitSeconds(delay);
  if (engine::SceneObject* popup = calibrationPopup.get()) popup->SetActive(true);
  co_await engine::WaitSeconds(SETTLE_SECONDS);
  engine::TiltInput* target = calibrationTarget.get();
  if (target == nullptr) co_return;  // the popup stays up: nothing could be calibrated

  // Read after the settle time, so the pose at the end of the wait is the one that counts.
  const engine::vec3 a = engine::Input::acceleration();
  float angle = 0.0f;
  // With no reading, atan2(0, -0) would give 180 degrees rather than 0, so the angle is left at 0.
  if (a != engine::vec3{0.0f}) {
    const float across =
        target->tiltAroundAxis == engine::TiltInput::AxisOption::SidewaysAxis ? a.z : a.x;
    // Upright, y is -1 and across is 0, giving 0 degrees; across 0.5 with y -0.866 gives 30,
    // stored as -30.
    angle = std::atan2(across, -a.y) * engine::kRadToDeg;
  }
  target->centreAngleOffset = -std::clamp(angle, -180.0f, 180.0f);
  if (engine::SceneObject* popup = calibrationPopup.get()) popup->SetActive(false);
}
