#pragma once

#include "engine/core/component.h"

namespace engine {

// Colour correction on the camera it sits on; saturation 1 leaves colours as they are, 0 gives
// grey.
class ColorCorrectionEffect : public Component {
 public:
  float saturation = 1.0f;
};

}  // namespace engine
