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
  static bool IsTiltEnabled();
  static void SetIsTiltEnabled(bool value);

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
