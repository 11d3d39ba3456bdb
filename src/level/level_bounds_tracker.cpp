#include "level/level_bounds_tracker.h"

#include "airplane/airplane_trails.h"
#include "engine/components/bloom_effect.h"
#include "engine/components/object_resetter.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game_state/access_settings.h"

using namespace engine;

namespace {
// The game time of the last frame, also when asked from inside a physics step.
float LastFrameDelta() {
  return static_cast<float>(Engine::Current().time().gameDelta);
}
// 0 at `from`, 1 at `to`, eased between.
float Ramp(float from, float to, float x) {
  // `from` may be the larger end: Ramp(0.25, 0.1, 0.175) is half way along and gives 0.5.
  return SmoothStep(0.0f, 1.0f, (x - from) / (to - from));
}
}  // namespace

void LevelBroundsTracker::OnFirstActivated() {
  _soundSource = GetComponent<AudioSource>();
  if (auto* bloom = FindFirst<BloomEffect>()) {
    _defaultBloomIntensity = bloom->intensity;
    _defaultBloomThreshold = bloom->threshold;
  }
}

void LevelBroundsTracker::OnTriggerBegin(Collider& other) {
  if (other.sceneObject().CompareTag(levelBoundsTag)) ++_currentSensorsCount;
}

void LevelBroundsTracker::OnTriggerEnd(Collider& other) {
  if (!other.sceneObject().CompareTag(levelBoundsTag)) return;
  --_currentSensorsCount;
  // Overlapping volumes count separately, so passing from one into the next goes from 2 to 1 and
  // resets nothing.
  if (_currentSensorsCount <= 0) RegisterAbandonedLevel();
}

void LevelBroundsTracker::RegisterAbandonedLevel() {
  if (AudioSource* source = _soundSource.get(); source != nullptr && resetSound) {
    source->PlayOnce(resetSound);
  }
  if (auto* trails = GetComponent<AirplaneTrails>()) {
    trails->DeactivateTrails();
    trails->ClearTrails();
  }
  StartSequence(FadeOutCoroutine());
}

void LevelBroundsTracker::ResetAirplane() {
  if (auto* resetter = GetComponent<ObjectResetter>()) resetter->DelayedReset(0.0f);
}

Sequence LevelBroundsTracker::FadeOutCoroutine() {
  if (AccessSettings::ReducedMotion()) {
    // No glow: the plane flies on as long as it would under the glow, then a short cross-fade
    // of the veil hides the jump back to the platform.
    co_await WaitSeconds(REDUCED_MOTION_HOLD);
    for (float t = 0.0f; t < REDUCED_MOTION_CROSS_FADE; t += LastFrameDelta()) {
      _resetFade = t / REDUCED_MOTION_CROSS_FADE;
      co_await WaitEndOfFrame();
    }
    _resetFade = 1.0f;
    ResetAirplane();
    co_await WaitEndOfFrame();
    for (float t = 0.0f; t < REDUCED_MOTION_CROSS_FADE; t += LastFrameDelta()) {
      _resetFade = 1.0f - t / REDUCED_MOTION_CROSS_FADE;
      co_await WaitEndOfFrame();
    }
    _resetFade = 0.0f;
    co_return;
  }
  Ref<BloomEffect> bloom = FindFirst<BloomEffect>();
  if (!bloom) {
    ResetAirplane();
    co_return;
  }

  // Glow for about 1.5 s while the airplane flies on.
  float target = 2.5f;
  float tween = 1.0f;
  while (tween > 0.1f) {
    const float dt = LastFrameDelta();
    if (BloomEffect* b = bloom.get()) {
      b->intensity = Lerp(b->intensity, target, 1.5f * dt);
      b->threshold = Lerp(b->threshold, 0.0f, 1.5f * dt);
    }
    tween = Lerp(tween, 0.0f, 1.5f * dt);
    _resetFade = Ramp(0.25f, 0.1f, tween);
    co_await WaitEndOfFrame();
  }

  _resetFade = 1.0f;
  ResetAirplane();

  // Fade back to the level's own bloom over about 0.8 s.
  target = _defaultBloomIntensity;
  tween = 1.0f;
  while (tween > 0.1f) {
    const float dt = LastFrameDelta();
    if (BloomEffect* b = bloom.get()) {
      b->intensity = Lerp(b->intensity, target, 2.0f * dt);
      b->threshold = Lerp(b->threshold, 0.0f, 2.0f * dt);
    }
    tween = Lerp(tween, 0.0f, 3.0f * dt);
    _resetFade = Ramp(0.35f, 1.0f, tween);
    co_await WaitEndOfFrame();
  }
  _resetFade = 0.0f;
  if (BloomEffect* b = bloom.get()) {
    b->intensity = _defaultBloomIntensity;
    b->threshold = _defaultBloomThreshold;
  }
}
