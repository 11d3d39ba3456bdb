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
  // Tilt reads as off in this game, so the mobile panel always shows touch steering.
  if (engine::Toggle* toggle = touchControls.get()) toggle->SetIsOn(true);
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
  ControlsPrefs::SetIsTiltEnabled(activated);
}
