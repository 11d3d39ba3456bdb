/*
 * Drives a gauge's opacity from two sources: flight events start fades, and the frame update may
 * overwrite the same canvas group with the low-fuel pulse. Each frame reads the fuel once, lets
 * the subclass draw it, then blends and pulses as far as the subclass's switches allow.
 */
#include "fuel/fuel_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "flight_events/pause_publisher.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "ui/fader.h"

namespace {
// One full fade per second of real time.
constexpr float kFadeSpeed = 1.0f;
// Angular speed of the low-fuel pulse, radians per second of game time.
constexpr float kBlinkRate = 10.0f;
}  // namespace

void FuelProgressBar::OnEnabled() {
  TakeOffPublisher::OnTakeOffEvent.Add<&FuelProgressBar::FadeIn>(this);
  PausePublisher::OnPauseEvent.Add<&FuelProgressBar::FadeOut>(this);
  PausePublisher::OnUnPauseEvent.Add<&FuelProgressBar::FadeIn>(this);
  RevivePermissionProvider::OnReviveGranted.Add<&FuelProgressBar::FadeIn>(this);
  FuelController::OnFuelEmptyEvent.Add<&FuelProgressBar::FadeOut>(this);
}

void FuelProgressBar::OnDisabled() {
  TakeOffPublisher::OnTakeOffEvent.Remove<&FuelProgressBar::FadeIn>(this);
  PausePublisher::OnPauseEvent.Remove<&FuelProgressBar::FadeOut>(this);
  PausePublisher::OnUnPauseEvent.Remove<&FuelProgressBar::FadeIn>(this);
  RevivePermissionProvider::OnReviveGranted.Remove<&FuelProgressBar::FadeIn>(this);
  FuelController::OnFuelEmptyEvent.Remove<&FuelProgressBar::FadeOut>(this);
}

void FuelProgressBar::OnFirstActivated() {
  _fuelController = engine::FindFirst<FuelController>();
  if (!_fuelController) {
    engine::Log::Error("FuelController not found.");
    // FuelProgressBarRect tests enabled() after this method returns to learn that the lookup
    // failed.
    SetEnabled(false);
    return;
  }
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

void FuelProgressBar::FadeIn() {
  Fader::FadeAlpha(*this, _canvasGroup.get(), true, kFadeSpeed);
}

void FuelProgressBar::FadeOut() {
  Fader::FadeAlpha(*this, _canvasGroup.get(), false, kFadeSpeed);
}

void FuelProgressBar::OnFrame() {
  if (!_fuelController) return;
  const float fuel = _fuelController->fuelAmount();
  DrawAmount(fuel);
  if (BlendsEveryFrame()) BlendFullLayer(fuel);
  // A gauge that skips the pulse while frozen leaves its opacity to the pause fade; one that does
  // not overwrites that fade each frame while fuel is low.
  if (BlinksWhileFrozen() || engine::Time::timeScale() > 0.0f) Blink(fuel);
}

void FuelProgressBar::BlendFullLayer(float fuel) {
  // With the defaults a fuel of 0.35 gives (0.35 - 0.2) / 0.3, an opacity of 0.5. The negated test
  // also turns away NaN.
  if (!(fuel < blendStart) || !barFuelFull) return;
  // Negative below blendEnd: drawn fully transparent.
  barFuelFull->color = {1.0f, 1.0f, 1.0f, (fuel - blendEnd) / (blendStart - blendEnd)};
}

void FuelProgressBar::Blink(float fuel) {
  if (fuel < FuelController::LOW_FUEL_PERCENT) {
    const float now = engine::Time::gameTime();
    if (!_isBlinking) {
      // Counting the phase from the first low frame makes the pulse begin at full opacity instead
      // of mid-wave.
      _blinkStartTime = now;
      _isBlinking = true;
    }
    if (_canvasGroup) {
      // The sum runs from 0.25 to 1.25 and the clamp cuts its top, so the gauge stays fully opaque
      // for a third of each cycle of about 0.63 s.
      const float pulse = std::cos((now - _blinkStartTime) * kBlinkRate) * 0.5f + 0.5f + 0.25f;
      _canvasGroup->SetAlpha(std::clamp(pulse, 0.0f, 1.0f));
    }
  } else {
    // Written only on the frame that leaves the low range; writing it every frame would cancel the
    // fades.
    if (_isBlinking && _canvasGroup) _canvasGroup->SetAlpha(1.0f);
    _isBlinking = false;
  }
}
