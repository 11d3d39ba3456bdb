/*
 * Sums frame deltas, so frames with a zero delta do not age the object.
 */
#include "population/destroy_after_time.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

void DestroyAfterTime::OnFrame() {
  timer += engine::Time::deltaTime();
  if (timer > TimerMax) engine::Destroy(sceneObject());
}
