#pragma once

#include "engine/core/component.h"

namespace engine {

// Bloom on the camera it sits on: pixels brighter than `threshold` glow, scaled by `intensity`.
// The renderer reads the values of the enabled effect on each camera every frame.
class BloomEffect : public Component {
 public:
  float intensity = 0.5f;
  float threshold = 0.8f;
};

}  // namespace engine
