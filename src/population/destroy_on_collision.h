#pragma once

#include <string>

#include "engine/core/component.h"

// The reverse of DestroyOverlapping: under the same conditions (an object tagged `_tagName`, or
// a "Wall" ahead of it along x while both wall switches are on) it destroys its own object.
class DestroyOnCollision : public engine::Component {
 public:
  std::string _tagName = "RoadItem";
  bool _destroyForwardRoadItems = true;
  bool _destroysWalls = true;

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
