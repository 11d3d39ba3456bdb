#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/render/ui_painter.h"

namespace engine {

// Clips what lies below this object (not its own graphics) to its rectangle: children are drawn
// only inside it and take presses only inside it. Masks nest by intersection. The clip is the
// rectangle's upright screen bounds, so a turned mask clips to the box around it.
class RectMask : public Component {
 public:
  // The clip in screen space (origin bottom-left, y up; x, y the bottom-left corner).
  Rect ScreenRect() const;
};

}  // namespace engine
