#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

// Swaps one panel for another: the from-group stops taking presses and fades out, and is
// deactivated once transparent; the to-group is activated, takes presses at once and fades in.
// Both fades run on real time at `speed` alpha per second, owned by this component.
//
// A swap ends every swap of the scene still fading either of its two panels (this one's own
// earlier swap included) before it starts, so that the panel asked for last ends on screen
// however quickly the player goes back and forth: left running, the earlier fade-out would
// switch off the panel the new swap shows.
class CrossFadeCanvasGroups : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> fromGroup;
  engine::Ref<engine::CanvasGroup> toGroup;
  float speed = 1.0f;

  virtual void Activate();

 private:
  // Stops this component's fades of `a` or `b` (and forgets fades of groups that are gone).
  void EndFadesOn(const engine::CanvasGroup* a, const engine::CanvasGroup* b);

  struct Fade {
    engine::Ref<engine::CanvasGroup> group;
    engine::SequenceId sequence = 0;
  };
  // The fades this component started; a finished one stays listed until a later swap of the same
  // panels clears it (stopping a finished sequence does nothing).
  std::vector<Fade> _fades;
};
