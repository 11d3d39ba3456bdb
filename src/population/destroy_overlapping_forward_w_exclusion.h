#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// An overlap cleaner that destroys the objects tagged `tagName` overlapping it ahead of it
// (greater z) with their pivot within 1 of its own, except the objects listed in `exclusions`.
class DestroyOverlappingForwardWExclusion : public engine::Component {
 public:
  std::string tagName = "RoadItem";
  std::vector<engine::Ref<engine::SceneObject>> exclusions;  // never destroyed

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
