#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// Spins its object about its own axes at a constant rate, in game time (it stands still while the
// game is paused).
class RotateTransformLocal : public engine::Component {
 public:
  engine::vec3 rotation{0.0f};  // degrees per second about the object's own x, y and z

 protected:
  void OnFrame() override;
};
