#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

// The base of the controls: a switch that makes it take presses (`interactable`, and every
// canvas group above it interactable), and a colour tint of its target graphic showing its
// state.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // unset: the graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};  // the mouse over it (desktop)
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Focus navigation (FocusNavigator): whether arrow keys, Tab and the pad's D-pad can reach it
  // (off for in-flight controls that keys already drive); the first focus of a screen is the
  // reachable control with the highest priority; a back control is pressed by the pad's B, as
  // Escape presses it through its key binding.
  bool navigable = true;
  int focusPriority = 0;
  bool isBackControl = false;

  // `interactable` and every canvas group above it interactable, and active and enabled.
  bool IsInteractable() const;
  bool isPressed() const { return _pressCount > 0; }
  bool isHovered() const { return _hovered; }
  // The UI sets this from the mouse's place each frame.
  void SetHovered(bool hovered) { _hovered = hovered; }

  // Sets the target graphic's tint for the present state (the UI does this before drawing).
  void UpdateTint();

  // What Enter, Space and the pad's A do to the focused control (a button clicks, a toggle
  // flips); nothing when not interactable.
  virtual void Submit() {}
  // Left and right on the focused control: a control that takes them (a slider steps its value)
  // returns true, else focus moves.
  virtual bool Adjust(int /*steps*/) { return false; }

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  void OnDisabled() override;
  Graphic* Target() const;

 private:
  int _pressCount = 0;
  bool _hovered = false;
};

}  // namespace engine
