#pragma once

#include <string>

#include "engine/core/component.h"

// The reverse of DestroyOverlapping: under the same conditions (an object tagged `tagName`, or
// a "Wall" ahead of it along x while both wall switches are on) it destroys its own object.
class DestroyOnCollision : public engine::Component {
 public:
  std::string tagName = "RoadItem";
  bool destroyForwardRoadItems = true;
  bool destroysWalls = true;

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
