#pragma once

#include "engine/core/component.h"

// An overlap cleaner that destroys every "Fence" object overlapping its trigger.
class DestroyOverlappingFence : public engine::Component {
 public:
  void Process(engine::Collider& other);

 protected:
  void OnTriggerBegin(engine::Collider& other) override { Process(other); }
  void OnTriggerStay(engine::Collider& other) override { Process(other); }
};
