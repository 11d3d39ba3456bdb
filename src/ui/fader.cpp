/*
 * Moves a canvas group's alpha by the real time elapsed, once a frame, until it reaches its bound.
 * The overload with a container tests the group's activity and then starts the sequence that the
 * other overload makes.
 */
#include "ui/fader.h"

#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void Fader::FadeAlpha(engine::Component& container, engine::CanvasGroup* group, bool fadeIn,
                      float speed, OnCompleteAction onComplete) {
  if (group == nullptr || !group->sceneObject().activeSelf()) return;
  container.StartSequence(FadeAlpha(group, fadeIn, speed, std::move(onComplete)));
}

engine::Sequence Fader::FadeAlpha(engine::CanvasGroup* group, bool fadeIn, float speed,
                                  OnCompleteAction onComplete) {
  // The group may live on another object than the fade's owner and go first.
  const engine::Ref<engine::CanvasGroup> target(group);
  const float direction = fadeIn ? 1.0f : -1.0f;
  float lastTime = engine::Time::realTime();
  for (;;) {
    engine::CanvasGroup* current = target.get();
    if (current == nullptr) co_return;
    // Read back from the group each frame, so a fade goes on from the current value: a fade-in
    // from 0.4 at speed 1 takes about 0.6 s.
    const float alpha = current->alpha();
    // Tested before the step, so a group already at its bound completes at once.
    if ((fadeIn && alpha >= 1.0f) || (!fadeIn && alpha <= 0.0f)) {
      if (onComplete) onComplete();
      co_return;
    }
    const float now = engine::Time::realTime();
    current->SetAlpha(alpha + (now - lastTime) * speed * direction);
    lastTime = now;
    co_await engine::WaitNextFrame();
  }
}
