/*
 * Looks up one named clip and draws its speed once; a missing player and an unknown clip end in
 * the same logged error.
 */
#include "population/set_random_animation_speed.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

void SetRandomAnimationSpeed::OnFirstActivated() {
  engine::AnimationPlayer* player = animation.get();
  engine::AnimationState* state = player != nullptr ? player->GetState(animName) : nullptr;
  if (state == nullptr) {
    engine::Log::Error("SetRandomAnimationSpeed: no clip \"" + animName + "\" to set the speed of");
    return;
  }
  state->speed = engine::Random::Range(min, max);
}
