#pragma once

#include "game_state/game_actions.h"

// The player's control options, kept in the settings store from one run to the next. Static
// only: the options are loaded from the store on first use of any member and written through (and
// flushed) on every set.
//
// Stored as integers, 1 for true and 0 for false; a stored value reads as true only when it is 1.
// On a first run (no roll key stored) the defaults are written: roll on, mouse off, tilt on,
// inverse pitch off.
class ControlsPrefs {
 public:
  ControlsPrefs() = delete;

  static constexpr const char* PREF_KEY_ROLL_ENABLED = "FlightControls_RollEnabled";
  static constexpr const char* PREF_KEY_MOUSE_ENABLED = "FlightControls_MouseEnabled";
  static constexpr const char* PREF_KEY_TILT_ENABLED = "FlightControls_TiltEnabled";
  static constexpr const char* PREF_KEY_INVERSE_PITCH = "FlightControls_InversePitch";
  // The browser build's own tilt choice, made only by the player (the option above turns itself
  // on at a first run, which must not hand a new phone player tilt steering): 1 once chosen.
  static constexpr const char* PREF_KEY_WEB_TILT_CHOSEN = "WEB_TILT_STEERING";

  // Raised by every SetIsTiltEnabled(true) / SetIsTiltEnabled(false), also when the value does
  // not change, after the value was stored.
  static inline GameActions::SimpleEvent OnTiltEnabledEvent;
  static inline GameActions::SimpleEvent OnTiltDisabledEvent;

  static bool IsRollEnabled();
  static void SetIsRollEnabled(bool value);
  static bool IsMouseEnabled();
  static void SetIsMouseEnabled(bool value);
  static bool IsInversePitch();
  static void SetIsInversePitch(bool value);
  // Tilt steering is switched off in this game: the getter reads false whatever was stored or
  // set. The setter still stores the option and raises the matching tilt event, so the settings
  // screen and the interface switcher keep working the day tilt steering comes back.
  // In the browser the getter reads the player's own choice (SetTiltChosen) on a device whose
  // orientation the page can read.
  static bool IsTiltEnabled();
  static void SetIsTiltEnabled(bool value);
  // The player's tilt choice on the settings screens: stored for the browser's getter, then set
  // as above (which raises the tilt event).
  static void SetTiltChosen(bool value);

  // Loads the options from the current settings store again, as on first use (the program or a
  // test installed another store).
  static void Reload();

 private:
  static void EnsureLoaded();

  static inline bool _loaded = false;
  static inline bool _isRollEnabled = false;
  static inline bool _isMouseEnabled = false;
  static inline bool _isTiltEnabled = false;
  static inline bool _isInversePitch = false;
};
