#include "population/set_random_animation_speed.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

void SetRandomAnimationSpeed::OnFirstActivated() {
  engine::AnimationPlayer* player = _animation.get();
  engine::AnimationState* state = player != nullptr ? player->GetState(_animName) : nullptr;
  if (state == nullptr) {
    engine::Log::Error("SetRandomAnimationSpeed: no clip \"" + _animName +
                       "\" to set the speed of");
    return;
  }
  state->speed = engine::Random::Range(_min, _max);
}
