#pragma once

#include "engine/components/color_correction_effect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

// Brings the picture from grey to full colour after take-off: 0.5 s after the take-off event the
// camera's saturation eases from where it stands to 1 over 1 / 1.2 s of game time (so it halts
// while paused). Easing from the picture's own saturation rather than from 0 keeps a scene that
// starts only partly grey from dropping to grey before the colour comes. Without a
// colour-correction effect in the scene it does nothing.
class SaturationController : public engine::Component {
 public:
  static constexpr float START_DELAY = 0.5f;
  static constexpr float TWEEN_SPEED = 1.2f;                 // 1 / duration of the fade, per second
  static constexpr float REDUCED_MOTION_TWEEN_SPEED = 4.0f;  // with reduced motion

  void OnTakeOff();

 protected:
  void OnFirstActivated() override;
  void OnDisabled() override;

 private:
  engine::Sequence SaturationTween();

  engine::Ref<engine::ColorCorrectionEffect> _colorCorrectionFx;
  // Shared by every running tween: a second take-off moves them for both.
  float _saturationTweenStartTime = 0.0f;
  float _saturationTweenStartValue = 0.0f;
};
