#include "level/hit_notice.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "level/crash_controller.h"

void HitNotice::OnEnabled() {
  CrashController::OnHitEvent.Add<&HitNotice::HandleHit>(this);
}

void HitNotice::OnDisabled() {
  CrashController::OnHitEvent.Remove<&HitNotice::HandleHit>(this);
}

void HitNotice::HandleHit() {
  _hideAt = engine::Time::realTime() + SHOW_SECONDS;
  if (engine::CanvasGroup* group = notice.get()) group->sceneObject().SetActive(true);
}

bool HitNotice::shown() const {
  const engine::CanvasGroup* group = notice.get();
  return group != nullptr && group->sceneObject().activeSelf();
}

void HitNotice::OnFrame() {
  if (_hideAt < 0.0f || engine::Time::realTime() < _hideAt) return;
  _hideAt = -1.0f;
  if (engine::CanvasGroup* group = notice.get()) group->sceneObject().SetActive(false);
}
