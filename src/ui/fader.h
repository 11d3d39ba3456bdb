#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "engine/ui/canvas_group.h"

// The shared fade of a canvas group's alpha, on real time: a fade goes on while the game is paused
// or frozen. A full fade lasts 1 / speed seconds. The fade steps once per frame, the first time in
// the frame in which it starts, and does not clamp: the step that crosses a bound may carry the
// alpha past it (the group stores the bound), and the next frame ends the fade and runs
// onComplete. Several fades may run on one group; a new one does not stop a running one.
class Fader {
 public:
  Fader() = delete;

  using OnCompleteAction = std::function<void()>;

  // Starts the fade as a sequence owned by `container`, but only if the group's own scene object
  // is active; otherwise nothing happens and onComplete never runs. The fade ends early, without
  // onComplete, when `container` is destroyed or its object deactivated, or when the group is
  // destroyed.
  static void FadeAlpha(engine::Component& container, engine::CanvasGroup* group, bool fadeIn,
                        float speed, OnCompleteAction onComplete = {});

  // The fade sequence, not yet started and without the activity test: the caller starts it with
  // StartSequence on an owner of its choice.
  static engine::Sequence FadeAlpha(engine::CanvasGroup* group, bool fadeIn, float speed,
                                    OnCompleteAction onComplete = {});
};
