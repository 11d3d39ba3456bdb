#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiPainter;

// Drives the controls on screen without a pointer: arrow keys, Tab and Shift+Tab, Enter and
// Space, and a game controller's D-pad, left stick, A and B. One control at a time has the focus
// and is shown with a ring around it.
//
// Which controls can take the focus is worked out afresh every frame: a control is reachable
// when it is navigable, interactable, visible (its canvas groups' alpha above zero) and a press
// at its centre would land on it (so that what lies behind a dialog's backdrop, or under another
// panel, can't be reached). When the focused control stops being reachable (its panel was
// swapped for another, or closed), the focus goes back to the most recent control it had that is
// reachable again (the button that opened a closed panel), else to the screen's first focus: the
// reachable control with the highest focusPriority, the first in reading order among equals.
// A first focus that was chosen this way, not by the player, moves on to a control of higher
// priority when one comes into reach (buttons that fade in one after another).
//
// The ring shows while the keys or the pad were used last; a pointer press or a mouse move hides
// it (and a press focuses the control it lands on, so that keys carry on from there). The first
// move key after the pointer only brings the ring back; Enter acts at once on the focus.
//
// The UiSystem owns one and updates it in step 1, after it has routed the frame's pointer events.
class FocusNavigator {
 public:
  enum class Direction { Up, Down, Left, Right };
  // A control that can take the focus this frame and its rectangle on screen (pixels, y up).
  struct Candidate {
    Selectable* control = nullptr;
    vec2 min{0.0f};
    vec2 max{0.0f};
    vec2 centre() const { return (min + max) * 0.5f; }
  };

  // Held keys and stick directions repeat after this long, then every kRepeatSeconds.
  static constexpr float kRepeatDelaySeconds = 0.4f;
  static constexpr float kRepeatSeconds = 0.12f;
  // How far the stick must lean to count as a direction.
  static constexpr float kStickThreshold = 0.5f;

  // The frame's step: `reachable` in drawing order; reads this frame's keys and pad.
  void Update(std::vector<Candidate> reachable, float realDelta);

  // The focused control while it is reachable, else nullptr.
  Selectable* focused() const;
  // Whether the ring is shown: the keys or the pad were used last and something has the focus.
  bool ringVisible() const { return _navigating && focused() != nullptr; }
  bool navigating() const { return _navigating; }
  // Gives the focus to `control` as the player's choice (a press on it).
  void Focus(Selectable* control);
  // A pointer was used: the ring hides until the next navigation input.
  void PointerUsed() { _navigating = false; }

  // What the inputs do, for callers that drive the focus themselves (tests, the pilot).
  void Move(Direction direction);
  void Tab(bool backwards);
  void Submit();
  void Back();

  // Draws the ring round the focused control (the UI calls this after the canvases).
  void DrawRing(UiPainter& painter);

 private:
  const Candidate* Find(const Selectable* control) const;
  // Every candidate in reading order: top to bottom, left to right.
  std::vector<const Candidate*> ReadingOrder() const;
  const Candidate* FirstFocus() const;
  void SetFocus(Selectable* control, bool chosenByPlayer);
  void KeepFocusReachable();
  void ReadInputs(float realDelta);
  // True when a navigation input arrives while the ring is hidden: it only shows the ring.
  bool Reveal();

  std::vector<Candidate> _reachable;
  Ref<Selectable> _focus;
  bool _chosenByPlayer = false;
  std::vector<Ref<Selectable>> _history;
  bool _navigating = false;
  // Per direction: held since how long, and when it next repeats.
  struct Held {
    bool down = false;
    float heldFor = 0.0f;
    float nextRepeat = 0.0f;
  };
  Held _held[4];
  std::map<std::pair<int, int>, std::shared_ptr<Texture>> _ringTextures;
};

}  // namespace engine
