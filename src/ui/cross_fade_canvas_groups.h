#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

// Swaps one panel for another: the from-group stops taking presses and fades out, and is
// deactivated once transparent; the to-group is activated, takes presses at once and fades in.
// Both fades run on real time at `speed` alpha per second, owned by this component.
class CrossFadeCanvasGroups : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> fromGroup;
  engine::Ref<engine::CanvasGroup> toGroup;
  float speed = 1.0f;

  virtual void Activate();
};
