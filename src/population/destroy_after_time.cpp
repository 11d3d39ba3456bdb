#include "population/destroy_after_time.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

void DestroyAfterTime::OnFrame() {
  _timer += engine::Time::deltaTime();
  if (_timer > TimerMax) engine::Destroy(sceneObject());
}
