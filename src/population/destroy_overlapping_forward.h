#pragma once

#include <string>

#include "engine/core/component.h"

// An overlap cleaner that destroys the objects tagged `tagName` overlapping it ahead of it
// (greater z): those whose pivot is closer than `minDistToDestroy`, or all of them when
// `useMinDist` is off.
class DestroyOverlappingForward : public engine::Component {
 public:
  std::string tagName = "RoadItem";
  float minDistToDestroy = 1.0f;
  bool useMinDist = true;

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
