/*
 * Counts presses and picks the target graphic's tint from the control's state: disabled comes
 * before pressed, and pressed before hovered.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(sceneObject());
}

Graphic* Selectable::Target() const {
  if (targetGraphic) return targetGraphic.get();
  return GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
  Graphic* target = Target();
  if (target == nullptr) return;
  if (!IsInteractable()) {
    target->tint = disabledColor;
  } else if (isPressed()) {
    target->tint = pressedColor;
  } else if (isHovered()) {
    target->tint = highlightedColor;
  } else {
    target->tint = normalColor;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  // A count, not a flag, so lifting one of two fingers leaves the control pressed.
  if (IsInteractable()) ++_pressCount;
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // The release of a press that was not counted can still arrive, so the count stops at zero.
  if (_pressCount > 0) --_pressCount;
}

void Selectable::OnDisabled() {
  _pressCount = 0;
  _hovered = false;
}

}  // namespace engine
