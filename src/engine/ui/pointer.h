#pragma once

#include "engine/core/math.h"

namespace engine {

// One pointer's event as the UI delivers it. Positions are screen pixels, origin bottom-left,
// y up (as Input's touches).
struct PointerEventData {
  int pointerId = 0;  // the touch id; the left mouse button is 0
  vec2 position{0.0f};
  vec2 pressPosition{0.0f};  // where this pointer went down
  vec2 delta{0.0f};          // moved since its previous event
};

// What a component implements to hear presses on its object (or on UI elements below it that
// don't handle them themselves). The UI sends a press to the nearest object, from the topmost
// element under the pointer upwards, that has an enabled component deriving from PointerHandler;
// every such component on that object hears the press and everything that follows from it:
//  - OnPointerDown when the pointer goes down over it;
//  - OnDrag for each move of that pointer while it is down, wherever it goes;
//  - OnPointerUp when that pointer goes up (or is cancelled), wherever it is;
//  - OnPointerClick right after OnPointerUp when it went up over the same object (not when
//    cancelled).
// All four carry the same pointer id. Delivered in step 1 of the frame.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*event*/) {}
  virtual void OnDrag(const PointerEventData& /*event*/) {}
  virtual void OnPointerUp(const PointerEventData& /*event*/) {}
  virtual void OnPointerClick(const PointerEventData& /*event*/) {}
};

}  // namespace engine
