#pragma once

#include "engine/core/component.h"
#include "engine/render/screen_effect.h"

namespace engine {

// Colour correction on the camera it sits on; saturation 1 leaves colours as they are, 0 gives
// grey.
class ColorCorrectionEffect : public Component, public ScreenEffect {
 public:
  float saturation = 1.0f;

  EffectStep DescribeEffect(Camera& /*camera*/) override {
    EffectStep step;
    step.kind = EffectStep::Kind::Saturation;
    step.saturation = saturation;
    return step;
  }
};

}  // namespace engine
