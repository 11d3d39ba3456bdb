#pragma once

#include <string>

#include "engine/core/component.h"

// Moves its own object out of the way of objects tagged `tagName`: along its own axes by
// (300, 200, 0) while its world y is below 300, by (-300, 200, 0) otherwise. The check repeats
// on every physics step of the overlap, so it keeps moving until the overlap ends.
class MoveOverlapping : public engine::Component {
 public:
  std::string tagName = "RoadItem";
  // Carried over from the forward cleaners; not read.
  float minDistToDestroy = 1.0f;
  bool useMinDist = true;

  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
