#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// A pickup position marker placed by the level designer. When first activated it adds
// `_starPos` to GameModel::PickupPositions, where the pickup spawner takes places for its later
// copies. The level start controller must have run GameModel::InitGame before (it empties the
// list), which the flight scene guarantees by creating it first.
class StarContainer : public engine::Component {
 public:
  // The marker's place; set in the scene.
  engine::Ref<engine::Transform> _starPos;

 protected:
  void OnFirstActivated() override;
};
