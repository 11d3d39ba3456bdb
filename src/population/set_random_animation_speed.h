#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animation_player.h"

// Plays the clip `animName` of `animation` at a random speed in [min, max], chosen when first
// activated, so that copies of one animated prop do not move in step.
class SetRandomAnimationSpeed : public engine::Component {
 public:
  std::string animName;
  engine::Ref<engine::AnimationPlayer> animation;
  float min = 1.0f;
  float max = 1.0f;

 protected:
  void OnFirstActivated() override;
};
