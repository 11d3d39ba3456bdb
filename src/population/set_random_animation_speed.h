#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animation_player.h"

// Plays the clip `_animName` of `_animation` at a random speed in [_min, _max], chosen when first
// activated, so that copies of one animated prop do not move in step.
class SetRandomAnimationSpeed : public engine::Component {
 public:
  std::string _animName;
  engine::Ref<engine::AnimationPlayer> _animation;
  float _min = 1.0f;
  float _max = 1.0f;

 protected:
  void OnFirstActivated() override;
};
