#include "airplane/controls_setting.h"

#include "airplane/controls_prefs.h"

void ControlsSetting::OnFirstActivated() {
  // The mouse option wins over the roll option: mouse steering implies roll.
  engine::Ref<engine::Toggle>& scheme = ControlsPrefs::IsMouseEnabled()  ? mouseControls
                                        : ControlsPrefs::IsRollEnabled() ? classicControls
                                                                         : casualControls;
  if (engine::Toggle* toggle = scheme.get()) toggle->SetIsOn(true);
  if (engine::Toggle* toggle = inversePitchStandalone.get()) {
    toggle->SetIsOn(ControlsPrefs::IsInversePitch());
  }
  // Tilt reads as off in this game (but for a browser whose player chose it), so the mobile panel
  // shows touch steering.
  const bool tilt = ControlsPrefs::IsTiltEnabled();
  if (engine::Toggle* toggle = touchControls.get()) toggle->SetIsOn(!tilt);
  if (engine::Toggle* toggle = tiltControls.get(); toggle != nullptr && tilt) toggle->SetIsOn(true);
  if (engine::Toggle* toggle = inversePitchMobile.get()) {
    toggle->SetIsOn(ControlsPrefs::IsInversePitch());
  }
}

void ControlsSetting::OnRollEnabledChanged(bool activated) {
  ControlsPrefs::SetIsRollEnabled(activated);
}

void ControlsSetting::OnMouseEnabledChanged(bool activated) {
  ControlsPrefs::SetIsMouseEnabled(activated);
  if (activated) ControlsPrefs::SetIsRollEnabled(true);
}

void ControlsSetting::OnInversePitchChanged(bool activated) {
  ControlsPrefs::SetIsInversePitch(activated);
}

void ControlsSetting::OnTiltEnabledChanged(bool activated) {
  ControlsPrefs::SetTiltChosen(activated);
}
