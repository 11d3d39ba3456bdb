#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A control that notifies `onClick` when pressed and released over it while interactable.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Clicks it as a press would (keys that work a button on screen): nothing when not
  // interactable.
  void Press();
  void Submit() override { Press(); }

  void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
