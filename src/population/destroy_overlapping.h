#pragma once

#include <string>

#include "engine/core/component.h"

// An overlap cleaner on a trigger: destroys the objects tagged `tagName` that overlap it, and
// the "Wall" objects ahead of it along x while both wall switches are on. Checks on entering and
// on every physics step of the overlap.
class DestroyOverlapping : public engine::Component {
 public:
  std::string tagName = "RoadItem";
  bool destroyForwardRoadItems = true;
  bool destroysWalls = true;

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
