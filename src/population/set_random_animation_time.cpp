/*
 * Draws the start point as a fraction of the clip's length, not in seconds; a missing player or an
 * unknown clip is only logged.
 */
#include "population/set_random_animation_time.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

void SetRandomAnimationTime::OnFirstActivated() {
  engine::AnimationPlayer* player = animation.get();
  engine::AnimationState* state = player != nullptr ? player->GetState(animName) : nullptr;
  if (state == nullptr) {
    engine::Log::Error("SetRandomAnimationTime: no clip \"" + animName + "\" to set the time of");
    return;
  }
  state->SetNormalizedTime(engine::Random::Value());
}
