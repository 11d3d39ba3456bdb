#include "airplane/controls_prefs.h"

#include "engine/input/input.h"
#include "engine/platform/web.h"
#include "engine/services/settings_store.h"

namespace {

// Every setter writes through: the option is on disk when the setter returns.
void Store(const char* key, bool value) {
  engine::Settings::SetInt(key, value ? 1 : 0);
  if (engine::SettingsStore* store = engine::SettingsStore::Current()) store->Flush();
}

bool Load(const char* key) {
  return engine::Settings::GetInt(key, 0) == 1;
}

}  // namespace

void ControlsPrefs::EnsureLoaded() {
  if (!_loaded) Reload();
}

void ControlsPrefs::Reload() {
  // Set first: the setters below call back into EnsureLoaded.
  _loaded = true;
  // Only the roll key tells a first run from a later one; a later run that misses another key
  // reads it as off and writes it back as 0.
  if (engine::Settings::Has(PREF_KEY_ROLL_ENABLED)) {
    SetIsRollEnabled(Load(PREF_KEY_ROLL_ENABLED));
    SetIsMouseEnabled(Load(PREF_KEY_MOUSE_ENABLED));
    SetIsTiltEnabled(Load(PREF_KEY_TILT_ENABLED));
    SetIsInversePitch(Load(PREF_KEY_INVERSE_PITCH));
  } else {
    SetIsRollEnabled(true);
    SetIsMouseEnabled(false);
    SetIsTiltEnabled(true);
    SetIsInversePitch(false);
  }
}

bool ControlsPrefs::IsRollEnabled() {
  EnsureLoaded();
  return _isRollEnabled;
}

void ControlsPrefs::SetIsRollEnabled(bool value) {
  EnsureLoaded();
  _isRollEnabled = value;
  Store(PREF_KEY_ROLL_ENABLED, value);
}

bool ControlsPrefs::IsMouseEnabled() {
  EnsureLoaded();
  return _isMouseEnabled;
}

void ControlsPrefs::SetIsMouseEnabled(bool value) {
  EnsureLoaded();
  _isMouseEnabled = value;
  Store(PREF_KEY_MOUSE_ENABLED, value);
}

bool ControlsPrefs::IsInversePitch() {
  EnsureLoaded();
  return _isInversePitch;
}

void ControlsPrefs::SetIsInversePitch(bool value) {
  EnsureLoaded();
  _isInversePitch = value;
  Store(PREF_KEY_INVERSE_PITCH, value);
}

bool ControlsPrefs::IsTiltEnabled() {
  EnsureLoaded();
#ifdef __EMSCRIPTEN__
  return Load(PREF_KEY_WEB_TILT_CHOSEN) && engine::Input::accelerometerAvailable();
#else
  return false;
#endif
}

void ControlsPrefs::SetTiltChosen(bool value) {
  EnsureLoaded();
  Store(PREF_KEY_WEB_TILT_CHOSEN, value);
  if (value) engine::web::AskMotionPermission();
  SetIsTiltEnabled(value);
}

void ControlsPrefs::SetIsTiltEnabled(bool value) {
  EnsureLoaded();
  _isTiltEnabled = value;
  Store(PREF_KEY_TILT_ENABLED, value);
  GameActions::SimpleEvent& event = value ? OnTiltEnabledEvent : OnTiltDisabledEvent;
  if (event.HasSubscribers()) event.Raise();
}
