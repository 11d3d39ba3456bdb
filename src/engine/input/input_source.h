#pragma once

#include <string>

#include "engine/input/key_code.h"

namespace engine {

// One thing on a device that a binding reads: a key, a pad button, or one direction of a pad
// axis (a stick pushed one way, a trigger pulled). None is an empty binding slot.
struct InputSource {
  enum class Kind : int { None, Key, PadButton, PadAxis };
  Kind kind = Kind::None;
  int code = 0;  // the KeyCode, GamepadButton or GamepadAxis
  int sign = 1;  // PadAxis: the direction of travel, -1 or +1

  static InputSource Key(KeyCode key) { return {Kind::Key, static_cast<int>(key), 1}; }
  static InputSource Button(GamepadButton button) {
    return {Kind::PadButton, static_cast<int>(button), 1};
  }
  static InputSource Axis(GamepadAxis axis, int sign) {
    return {Kind::PadAxis, static_cast<int>(axis), sign < 0 ? -1 : 1};
  }

  bool none() const { return kind == Kind::None; }
  bool operator==(const InputSource& other) const {
    return kind == other.kind && (kind == Kind::None || (code == other.code && sign == other.sign));
  }

  // How far it is pressed this frame, 0..1: a key or button 0 or 1, an axis its travel the
  // source's way after the dead zone.
  float Amount() const;
  // Held: pressed, or an axis past half its travel.
  bool Held() const;

  // What a player reads: "W", "Left Shift", "Pad A", "Left stick up".
  std::string DisplayName() const;
  // A short token for storage ("k119", "b1", "a1-", "-") and back; Parse gives nullopt-like None
  // with `ok` false for anything that is not a valid token.
  std::string Token() const;
  static InputSource Parse(const std::string& token, bool& ok);
};

}  // namespace engine
