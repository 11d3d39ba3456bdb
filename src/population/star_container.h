#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// A pickup position marker placed by the level designer. When first activated it adds
// `starPos` to GameModel::PickupPositions, where the pickup spawner takes places for its later
// copies.
//
// The level start controller empties that list (GameModel::InitGame) when it is first activated,
// and first activations of one frame run in no order the scene builder can rely on. So the
// marker adds itself at the end of the frame in which it was first activated, after every first
// activation of that frame: it survives the list being rebuilt in the same frame, whichever of
// the two was created first, and is in the list long before the spawner looks at 0.1 s.
class StarContainer : public engine::Component {
 public:
  // The marker's place; set in the scene.
  engine::Ref<engine::Transform> starPos;

 protected:
  void OnFirstActivated() override;

 private:
  void Register();
};
