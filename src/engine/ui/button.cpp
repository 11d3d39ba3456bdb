/*
 * Invokes onClick for pointer clicks and key presses, while interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

}  // namespace engine
