#include "level/level_fail_controller.h"

#include "ads/interstitial_integration.h"
#include "engine/components/bloom_effect.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"
#include "fuel/fuel_controller_v2.h"
#include "game_state/access_settings.h"

using namespace engine;

// OnDisabled drops these same three handlers, so neither a failure nor a revive event is acted on
// until the component is enabled again.
void LevelFailController::OnEnabled() {
  FuelController::OnFuelEmptyEvent.Add<&LevelFailController::HandleLevelFailed>(this);
  FuelControllerV2::OnFuelEmptyEvent.Add<&LevelFailController::HandleLevelFailed>(this);
  RevivePermissionProvider::OnReviveGranted.Add<&LevelFailController::HandleReviveGranted>(this);
}

void LevelFailController::OnDisabled() {
  FuelController::OnFuelEmptyEvent.Remove<&LevelFailController::HandleLevelFailed>(this);
  FuelControllerV2::OnFuelEmptyEvent.Remove<&LevelFailController::HandleLevelFailed>(this);
  RevivePermissionProvider::OnReviveGranted.Remove<&LevelFailController::HandleReviveGranted>(this);
}

void LevelFailController::OnFirstActivated() {
  if (BloomEffect* bloom = FindFirst<BloomEffect>()) {
    _defaultBloomIntensity = bloom->intensity;
    _defaultBloomThreshold = bloom->threshold;
  }
}

void LevelFailController::HandleLevelFailed() {
  // One failure at a time: until a revive, a repeated empty event would start a second fade
  // that outlives the revive and brings the menu back over the flight.
  if (_failed) return;
  _failed = true;
  InterstitialIntegration::AllowShowInterstitial = true;
  if (showLevelFailMenu) {
    _failSequence = StartSequence(FadeOutCoroutine());
  } else {
    Time::SetTimeScale(1.0f);
    LoadScene(ActiveSceneName());
  }
}

void LevelFailController::ShowLevelFailed() {
  SetMenuShown(true);
  if (CanvasGroup* menu = levelFailMenu.get()) menu->SetAlpha(1.0f);
}

void LevelFailController::SetMenuShown(bool shown) {
  if (CanvasGroup* menu = levelFailMenu.get()) menu->sceneObject().SetActive(shown);
}

Sequence LevelFailController::FadeOutCoroutine() {
  _failSequenceRunning = true;
  co_await WaitSeconds(GRACE_SECONDS);

  // With reduced motion the picture does not glow; time runs down behind the menu all the same.
  Ref<BloomEffect> bloom = AccessSettings::ReducedMotion() ? nullptr : FindFirst<BloomEffect>();
  if (!bloom && !AccessSettings::ReducedMotion()) {
    Time::SetTimeScale(0.0f);
    SetMenuShown(true);
    _failSequenceRunning = false;
    co_return;
  }

  constexpr float targetIntensity = 2.2f;
  constexpr float targetThreshold = 0.3f;
  float tween = 1.0f;
  if (CanvasGroup* menu = levelFailMenu.get()) {
    menu->SetAlpha(0.0f);
    menu->sceneObject().SetActive(true);
  }
  // Real time, so that the fade keeps its pace while game time runs down to a standstill.
  float last = Time::realTime();
  for (;;) {
    const float now = Time::realTime();
    const float k = (now - last) * 1.5f;
    last = now;
    if (BloomEffect* effect = bloom.get()) {
      effect->intensity = Lerp(effect->intensity, targetIntensity, k);
      effect->threshold = Lerp(effect->threshold, targetThreshold, k);
    }
    tween = Lerp(tween, 0.0f, k);
    Time::SetTimeScale(tween);
    Time::SetFixedStep(tween * NORMAL_FIXED_STEP);
    if (CanvasGroup* menu = levelFailMenu.get()) menu->SetAlpha(1.0f - tween);
    if (tween <= 0.1f) break;
    co_await WaitEndOfFrame();
  }

  ShowLevelFailed();
  Time::SetTimeScale(0.0f);
  Time::SetFixedStep(NORMAL_FIXED_STEP);
  _failSequenceRunning = false;
}

void LevelFailController::StopFailureFade() {
  if (!_failSequenceRunning) return;
  StopSequence(_failSequence);
  _failSequenceRunning = false;
  Time::SetFixedStep(NORMAL_FIXED_STEP);
}

void LevelFailController::HandleReviveGranted() {
  // A revive granted while the failure fade still runs ends the fade; left running it would stop
  // time again and bring the menu back over the revived flight.
  StopFailureFade();
  _failed = false;
  Time::SetTimeScale(1.0f);
  SetMenuShown(false);
  StartSequence(TweenIn());
}

Sequence LevelFailController::TweenIn() {
  Ref<BloomEffect> bloom = FindFirst<BloomEffect>();
  if (!bloom) co_return;
  const float targetIntensity = _defaultBloomIntensity;
  float tween = 1.0f;
  for (;;) {
    BloomEffect* effect = bloom.get();
    if (effect == nullptr) co_return;
    if (tween <= 0.1f) {
      effect->intensity = _defaultBloomIntensity;
      effect->threshold = _defaultBloomThreshold;
      co_return;
    }
    const float dt = Time::deltaTime();
    effect->intensity = Lerp(effect->intensity, targetIntensity, 2.0f * dt);
    // The threshold sinks towards 0 during the fade and jumps back to its default at the end.
    effect->threshold = Lerp(effect->threshold, 0.0f, 2.0f * dt);
    // The tween runs at rate 3 and reaches 0.1 after about 0.77 s, while the intensity, at rate 2,
    // still has about a fifth of its way to go; the branch above then sets the exact defaults.
    tween = Lerp(tween, 0.0f, 3.0f * dt);
    co_await WaitEndOfFrame();
  }
}
