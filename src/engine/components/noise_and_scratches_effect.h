#pragma once

#include "engine/core/component.h"
#include "engine/render/screen_effect.h"

namespace engine {

// Film grain and scratches over the camera's picture while the component is enabled.
class NoiseAndScratchesEffect : public Component, public ScreenEffect {
 public:
  float grainIntensity = 0.6f;
  float scratchIntensity = 0.5f;

  EffectStep DescribeEffect(Camera& /*camera*/) override {
    EffectStep step;
    step.kind = EffectStep::Kind::FilmGrain;
    step.grain = grainIntensity;
    step.scratches = scratchIntensity;
    return step;
  }
};

}  // namespace engine
