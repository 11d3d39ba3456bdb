#pragma once

#include "engine/core/component.h"
#include "engine/render/screen_effect.h"

namespace engine {

// Bloom on the camera it sits on: pixels brighter than `threshold` glow, scaled by `intensity`.
// The renderer reads the values of the enabled effect on each camera every frame.
class BloomEffect : public Component, public ScreenEffect {
 public:
  float intensity = 0.5f;
  float threshold = 0.8f;

  EffectStep DescribeEffect(Camera& /*camera*/) override {
    EffectStep step;
    step.kind = EffectStep::Kind::Glow;
    step.intensity = intensity;
    step.threshold = threshold;
    return step;
  }
};

}  // namespace engine
