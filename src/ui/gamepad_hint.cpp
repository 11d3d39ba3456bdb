/*
 * Rewrites a label when a pad appears, changes its layout or goes away, and leaves it alone in
 * other frames. OnFrame compares the input state with what it last showed, and Format fills the
 * pattern with the names from ButtonName.
 */
#include "ui/gamepad_hint.h"

#include "engine/input/input.h"

using engine::GamepadButton;
using engine::GamepadLayout;

std::string_view GamepadHint::ButtonName(GamepadButton button, GamepadLayout layout) {
  switch (layout) {
    case GamepadLayout::PlayStation:
      if (button == GamepadButton::A) return "Cross";
      if (button == GamepadButton::B) return "Circle";
      if (button == GamepadButton::Start) return "Options";
      break;
    case GamepadLayout::Nintendo:
      if (button == GamepadButton::A) return "A";
      if (button == GamepadButton::B) return "B";
      if (button == GamepadButton::Start) return "+";
      break;
    case GamepadLayout::Xbox:
      break;
  }
  // Reached by the Xbox layout, and by the other two for a button they do not name themselves.
  switch (button) {
    case GamepadButton::A:
      return "A";
    case GamepadButton::B:
      return "B";
    case GamepadButton::Start:
      return "Start";
    default:
      return "?";
  }
}

std::string GamepadHint::Format(std::string_view pattern, GamepadLayout layout) {
  struct Slot {
    std::string_view token;
    GamepadButton button;
  };
  static constexpr Slot kSlots[] = {
      {"{A}", GamepadButton::A}, {"{B}", GamepadButton::B}, {"{Start}", GamepadButton::Start}};
  std::string out;
  // The index moves past a whole token on a match and by one character otherwise, so an unknown
  // token such as "{X}" comes out unchanged.
  for (size_t i = 0; i < pattern.size();) {
    bool replaced = false;
    for (const Slot& slot : kSlots) {
      // Near the end substr returns a shorter piece, which just fails to match.
      if (pattern.substr(i, slot.token.size()) == slot.token) {
        out += ButtonName(slot.button, layout);
        i += slot.token.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += pattern[i++];
  }
  return out;
}

void GamepadHint::OnFrame() {
  engine::Text* label = text.get();
  if (label == nullptr) return;
  const bool pad = engine::Input::gamepadConnected();
  const GamepadLayout layout = engine::Input::gamepadLayout();
  if (pad && (!_showingPad || layout != _layout)) {
    // Saved only when a pad appears. On a change of layout the label already holds pad text, and
    // saving that would lose the text to restore.
    if (!_showingPad) _otherText = label->text;
    label->text = Format(padText, layout);
    _showingPad = true;
    _layout = layout;
  } else if (!pad && _showingPad) {
    label->text = _otherText;
    _showingPad = false;
  }
}
