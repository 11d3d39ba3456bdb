#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/input/tilt_input.h"

// Re-centres tilt steering on the way the player holds the device: delayAfterStartPlay seconds
// after Play, and at once after every unpause, it shows a popup, waits 3 s for the player to
// settle and takes the device's attitude as the new centre. Only while the tilt option reads on,
// which it never does in this game. Nothing is stored: the offset lives in the tilt component.
class TiltInputCalibration : public engine::Component {
 public:
  static constexpr float SETTLE_SECONDS = 3.0f;

  engine::Ref<engine::TiltInput> calibrationTarget;
  engine::Ref<engine::SceneObject> calibrationPopup;  // shown while calibrating
  float delayAfterStartPlay = 8.0f;

  virtual void CalibrateDelayed();
  virtual void Calibrate();

  // The sequence behind both, started on this component.
  void StartCalibration(float delay);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Sequence Calibration(float delay);
};
