#include "airplane/saturation_controller.h"

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "flight_events/take_off_publisher.h"
#include "game_state/access_settings.h"

void SaturationController::OnFirstActivated() {
  _colorCorrectionFx = engine::FindFirst<engine::ColorCorrectionEffect>();
  if (_colorCorrectionFx) {
    TakeOffPublisher::OnTakeOffEvent.Add<&SaturationController::OnTakeOff>(this);
  }
}

void SaturationController::OnDisabled() {
  TakeOffPublisher::OnTakeOffEvent.Remove<&SaturationController::OnTakeOff>(this);
}

void SaturationController::OnTakeOff() {
  StartSequence(SaturationTween());
}

engine::Sequence SaturationController::SaturationTween() {
  co_await engine::WaitSeconds(START_DELAY);
  _saturationTweenStartTime = engine::Time::gameTime();
  if (const engine::ColorCorrectionEffect* effect = _colorCorrectionFx.get()) {
    _saturationTweenStartValue = effect->saturation;
  }
  // Reduced motion turns the slow fade into a short cross-fade.
  const float speed = AccessSettings::ReducedMotion() ? REDUCED_MOTION_TWEEN_SPEED : TWEEN_SPEED;
  for (;;) {
    co_await engine::WaitEndOfFrame();
    engine::ColorCorrectionEffect* effect = _colorCorrectionFx.get();
    if (effect == nullptr) co_return;
    if (effect->saturation >= 0.99f) {
      effect->saturation = 1.0f;
      co_return;
    }
    const float t = (engine::Time::gameTime() - _saturationTweenStartTime) * speed;
    effect->saturation = engine::SmoothStep(_saturationTweenStartValue, 1.0f, t);
  }
}
