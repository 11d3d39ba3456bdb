/*
 * Keeps one mode flag, set by the tilt events, and shows the matching set of on-screen controls.
 * The play event applies the flag again without changing it.
 */
#include "airplane/mobile_input_ui_activator.h"

#include "airplane/controls_prefs.h"
#include "flight_events/ui_events_publisher.h"

void MobileInputUIActivator::OnFirstActivated() {
  ControlsPrefs::OnTiltEnabledEvent.Add<&MobileInputUIActivator::HandleTiltEnabled>(this);
  ControlsPrefs::OnTiltDisabledEvent.Add<&MobileInputUIActivator::HandleTiltDisabled>(this);
  // This read may be the first use of the options, and loading them raises a tilt event that the
  // handlers added above already hear. The value returned here then replaces whatever they set,
  // and the UpdateUI below shows the matching elements.
  _isTiltUiMode = ControlsPrefs::IsTiltEnabled();
  UpdateUI();
  UIEventsPublisher::OnPlayEvent.Add<&MobileInputUIActivator::UpdateUI>(this);
}

void MobileInputUIActivator::OnDisabled() {
  ControlsPrefs::OnTiltEnabledEvent.Remove<&MobileInputUIActivator::HandleTiltEnabled>(this);
  ControlsPrefs::OnTiltDisabledEvent.Remove<&MobileInputUIActivator::HandleTiltDisabled>(this);
  UIEventsPublisher::OnPlayEvent.Remove<&MobileInputUIActivator::UpdateUI>(this);
}

void MobileInputUIActivator::HandleTiltEnabled() {
  // Taken from the event itself, because IsTiltEnabled returns false even after the option is set.
  _isTiltUiMode = true;
  UpdateUI();
}

void MobileInputUIActivator::HandleTiltDisabled() {
  _isTiltUiMode = false;
  UpdateUI();
}

void MobileInputUIActivator::UpdateUI() {
  if (_isTiltUiMode) {
    // Hiding comes first, so an element placed in both lists ends up shown.
    SetAllActive(touchUIElements, false);
    SetAllActive(tiltUIElements, true);
  } else {
    SetAllActive(tiltUIElements, false);
    SetAllActive(touchUIElements, true);
  }
}

void MobileInputUIActivator::SetAllActive(
    const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
  for (const engine::Ref<engine::SceneObject>& entry : objects) {
    if (engine::SceneObject* object = entry.get()) object->SetActive(active);
  }
}
