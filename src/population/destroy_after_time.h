#pragma once

#include "engine/core/component.h"

// Destroys its object once it has lived longer than TimerMax seconds of game time.
class DestroyAfterTime : public engine::Component {
 public:
  float TimerMax = 5.0f;
  float timer = 0.0f;  // game time lived so far

 protected:
  void OnFrame() override;
};
