#pragma once

#include "engine/core/component.h"

namespace engine {

// Film grain and scratches over the camera's picture while the component is enabled.
class NoiseAndScratchesEffect : public Component {
 public:
  float grainIntensity = 0.6f;
  float scratchIntensity = 0.5f;
};

}  // namespace engine
