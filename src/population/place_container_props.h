#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

// When first activated, spawns a copy of `prefab` on each marker of `positions` (its world
// position and rotation), as children of this object.
class PlaceContainerProps : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> positions;
  engine::Template prefab;
  // One slot per marker, made when the props are placed; the slots are left empty.
  std::vector<engine::Ref<engine::SceneObject>> createdItems;

 protected:
  void OnFirstActivated() override;
};
