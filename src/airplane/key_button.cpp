/*
 * Polls the virtual buttons, then the keys, once per frame and presses the button on its own
 * object when one has just gone down.
 */
#include "airplane/key_button.h"

#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

void KeyButton::OnCreated() {
  _button = GetComponent<engine::Button>();
}

void KeyButton::OnFrame() {
  engine::Button* target = _button.get();
  // Tested before the input, so a key that goes down while the button is locked is dropped, not
  // kept for later.
  if (target == nullptr || !target->IsInteractable()) return;
  if (AnyWentDown()) target->Press();
}

bool KeyButton::AnyWentDown() const {
  for (const std::string& name : axis) {
    if (engine::VirtualInput::GetButtonDown(name)) return true;
  }
  for (engine::KeyCode key : keys) {
    if (engine::Input::GetKeyDown(key)) return true;
  }
  return false;
}
