#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// Turns its object at a constant rate drawn at random when it starts: up to 10, 5 and 15 degrees
// per second about its own x, y and z axes.
class MapCameraRandomRotate : public engine::Component {
 public:
  // Degrees per second about the object's own axes; drawn when first activated.
  engine::vec3 speed{0.0f};

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
};
