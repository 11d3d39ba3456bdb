#pragma once

#include <string>

#include "engine/core/component.h"

// An overlap cleaner that destroys the objects tagged `_tagName` overlapping it ahead of it
// (greater z): those whose pivot is closer than `_minDistToDestroy`, or all of them when
// `_useMinDist` is off.
class DestroyOverlappingForward : public engine::Component {
 public:
  std::string _tagName = "RoadItem";
  float _minDistToDestroy = 1.0f;
  bool _useMinDist = true;

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
