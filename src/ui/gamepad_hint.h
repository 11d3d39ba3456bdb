#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/key_code.h"
#include "engine/ui/text.h"

// While a game controller is connected, a hint text names the buttons the way that pad labels
// them (A and B on an Xbox-style pad, Cross and Circle on a PlayStation one); when the pad goes,
// the text it had before comes back.
class GamepadHint : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  // "{A}", "{B}" and "{Start}" stand for the pad's names of those buttons.
  std::string padText = "Left stick steers, {B} brakes, {Start} pauses. {A} takes off.";

  // The name a pad of `layout` prints on `button` (A, B, Start; Cross, Circle, Options; ...).
  static std::string_view ButtonName(engine::GamepadButton button, engine::GamepadLayout layout);
  // `pattern` with every {A}, {B} and {Start} replaced by its name on a pad of `layout`.
  static std::string Format(std::string_view pattern, engine::GamepadLayout layout);

 protected:
  void OnFrame() override;

 private:
  bool _showingPad = false;
  engine::GamepadLayout _layout = engine::GamepadLayout::Xbox;
  std::string _otherText;
};
