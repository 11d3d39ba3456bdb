#pragma once

#include <array>
#include <string>

#include "engine/input/input_source.h"

// The flight's controls as the player has bound them: each action has SLOTS sources (any key,
// pad button or stick direction), kept in the settings store as one text value, KEY_BINDINGS.
// Apply hands them to the virtual input layer under the names the pilot input reads ("Pitch",
// "Roll", "Yaw", "Brakes") and the pause reads ("Pause"). The menus are not bound here: their
// keys (arrows, Enter, Escape, the pad's D-pad, A and B) stay as they are, whatever the flight's.
//
// A source is bound to one slot at most: binding it where it already is moves the slot's old
// source to where it was (the two swap). A stored text that is not the game's, a token that is
// not a source, an action it does not know or a source given twice are logged and read as the
// defaults (or, for a repeat, an empty slot), so a hand-edited store can't leave a key driving
// two actions or the pause unreachable.
class FlightBindings {
 public:
  enum Action : int {
    PitchUp,
    PitchDown,
    BankLeft,
    BankRight,
    RudderLeft,
    RudderRight,
    Brakes,
    Pause,
    ACTION_COUNT
  };
  static constexpr int SLOTS = 3;
  static constexpr const char* KEY = "KEY_BINDINGS";
  static constexpr size_t MAX_TEXT = 2048;
  using Table = std::array<std::array<engine::InputSource, SLOTS>, ACTION_COUNT>;

  static const Table& Defaults();
  // The stored table (the defaults when nothing valid is stored).
  static Table Load();
  static Table Parse(const std::string& text);
  static std::string Format(const Table& table);

  // What the player reads: "Pitch up", and the action's name in the stored text ("PitchUp").
  static const char* Label(int action);
  static const char* Name(int action);
  // The name of the first key bound to `action` in the stored table ("W", "Up"), or `fallback`
  // when no key is bound to it: what a hint or an instruction tells the player to press.
  static std::string KeyName(int action, const char* fallback);

  // Binds `source` to the slot (swapping with where it was bound), stores and applies the
  // table. Returns the action whose slot took the old source, or -1 when nothing swapped.
  // An empty source clears the slot.
  static int Assign(int action, int slot, engine::InputSource source);
  static void ResetToDefaults();
  // Binds the stored table in the virtual input (start-up, after every change).
  static void Apply();
  static void Apply(const Table& table);
  // Counts the changes made through Assign and ResetToDefaults, for what shows the table.
  static int revision() { return _revision; }

 private:
  static inline int _revision = 0;
};
