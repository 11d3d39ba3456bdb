#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animation_player.h"

// Moves the clip `animName` of `animation` to a random point of its length when first
// activated, so that copies of one animated prop run out of phase.
class SetRandomAnimationTime : public engine::Component {
 public:
  std::string animName;
  engine::Ref<engine::AnimationPlayer> animation;

 protected:
  void OnFirstActivated() override;
};
