#include "level/game_progress_tracker.h"

#include <string>

#include "ads/interstitial_integration.h"
#include "audio/music_controller.h"
#include "engine/components/bloom_effect.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "fuel/fuel_controller.h"
#include "game_state/access_settings.h"
#include "game_state/game_model.h"
#include "level/level_complete_controller.h"
#include "population/pickup_sphere.h"

using namespace engine;

namespace {
// A field already set is left alone, and a name with no object behind it leaves the field unset,
// so later uses test for null.
template <class T>
void FindByName(Ref<T>& field, const char* name) {
  if (field) return;
  if (SceneObject* object = FindObject(name)) field = object->GetComponent<T>();
}

// Shows the graphic and fades it in from transparent.
void FadeIn(Graphic* graphic) {
  if (graphic == nullptr) return;
  graphic->SetEnabled(true);
  graphic->SetDrawnAlpha(0.0f);
  graphic->CrossFadeAlpha(1.0f, GameProgressTracker::COUNTER_FADE_SECONDS);
}
}  // namespace

void GameProgressTracker::OnFirstActivated() {
  FindByName(pickupsCurrentText, PICKUPS_CURRENT);
  FindByName(pickupsTotalText, PICKUPS_TOTAL);
  FindByName(pickupIconImage, PICKUP_ICON);

  // The pickups are placed 0.1 s after the level starts; until they are counted the quota text
  // shows 1.
  _numPickupsTotal = 1;
  ScheduleCall(&GameProgressTracker::LatePickupStart, 0.2f);
  ShowTotal(_numPickupsTotal);

  // Counted for the whole life of the scene, even while this component is disabled.
  PickupSphere::OnCollectEvent.Add<&GameProgressTracker::RegisterPickup>(this);
  _subscribed = true;
}

void GameProgressTracker::OnDestroyed() {
  if (_subscribed) PickupSphere::OnCollectEvent.Remove<&GameProgressTracker::RegisterPickup>(this);
  _subscribed = false;
}

void GameProgressTracker::LatePickupStart() {
  const int count = static_cast<int>(FindAll<PickupSphere>().size());
  Log::Info("pickups.Length = " + std::to_string(count));
  // Half the spheres, rounded down but at least 1: 7 spheres give 3, while 0 or 1 give 1.
  _numPickupsTotal = count < 2 ? 1 : count / 2;
  ShowTotal(_numPickupsTotal);
}

void GameProgressTracker::ShowTotal(int total) {
  if (Text* text = pickupsTotalText.get()) text->text = std::to_string(total);
}

void GameProgressTracker::RegisterPickup(int index) {
  // A kind outside the quota arrays is a broken template; it cannot count towards anything.
  if (index < 0 || index >= static_cast<int>(GameModel::NeededPickups.size())) return;
  const int quota = GameModel::NeededPickups[index];
  if (quota == 0) return;  // not required in this level

  int& current = GameModel::CurrentPickups[index];
  // The count stops at the quota: with a quota of 3, a fourth sphere of that kind leaves it at 3
  // but still replays the counter below.
  if (current < quota) ++current;

  ShowPickupCounter(index);
  if (Text* text = pickupsCurrentText.get()) {
    text->text = std::to_string(current);
    ShowTotal(quota);
  }
  Log::Info("GameModel.CurrentPickups[" + std::to_string(index) + "] = " + std::to_string(current) +
            ", Needed = " + std::to_string(quota));

  if (GameModel::AllPickupsCollected() && !_levelCompleted) {
    InterstitialIntegration::AllowShowInterstitial = true;
    RegisterLevelComplete();
  }
}

void GameProgressTracker::ShowPickupCounter(int index) {
  Log::Info("ShowPickupCounter =" + std::to_string(index));
  if (Image* icon = pickupIconWIndex.get()) {
    icon->sprite = spritesCollectIcons[static_cast<size_t>(index)];
    FadeIn(icon);
  }
  FadeIn(pickupIconImage.get());
  FadeIn(pickupsCurrentText.get());
  FadeIn(pickupsTotalText.get());
}

void GameProgressTracker::RegisterLevelComplete() {
  if (_levelCompleted) return;
  _levelCompleted = true;
  if (auto* fuel = FindFirst<FuelController>()) fuel->SetEnabled(false);
  _closingSequence = StartSequence(FadeOutCoroutine());
}

void GameProgressTracker::StopClosingSequence() {
  // The saved step is 0 until a run-down has begun; without this test an earlier call would write
  // that 0 as the physics step.
  if (!_closingSequenceRunning) return;
  StopSequence(_closingSequence);
  _closingSequenceRunning = false;
  Time::SetTimeScale(1.0f);
  Time::SetFixedStep(_fixedStepBeforeClosing);
}

// Every pass takes the fraction k of what is left, with k proportional to the real time of the
// frame, so the run-down lasts about ln 10 / 0.5 = 4.6 s of real time at any frame rate.
Sequence GameProgressTracker::FadeOutCoroutine() {
  // With reduced motion the picture does not glow while time runs down.
  Ref<BloomEffect> bloom = AccessSettings::ReducedMotion() ? nullptr : FindFirst<BloomEffect>();
  constexpr float targetIntensity = 2.3f;
  constexpr float targetThreshold = 0.4f;
  Ref<MusicController> music = FindFirst<MusicController>();
  const bool tweenMusic = music && music->gameplay;
  float tween = 1.0f;
  constexpr float speed = 0.5f;
  float last = Time::realTime();
  const float fixedStep = Time::fixedStep();
  _fixedStepBeforeClosing = fixedStep;
  _closingSequenceRunning = true;

  while (tween > 0.1f) {
    const float now = Time::realTime();
    const float k = (now - last) * speed;
    last = now;
    if (BloomEffect* effect = bloom.get()) {
      effect->intensity = Lerp(effect->intensity, targetIntensity, k);
      effect->threshold = Lerp(effect->threshold, targetThreshold, k);
    }
    if (tweenMusic) {
      MusicController* controller = music.get();
      AudioSource* source = controller != nullptr ? controller->gameplay.get() : nullptr;
      if (source != nullptr) source->SetVolume(Lerp(source->volume(), 0.0f, k));
    }
    const float scale = Lerp(Time::timeScale(), 0.0f, k);
    Time::SetTimeScale(scale);
    Time::SetFixedStep(fixedStep * scale);
    tween = Lerp(tween, 0.0f, k);
    co_await WaitEndOfFrame();
  }

  Time::SetTimeScale(1.0f);
  Time::SetFixedStep(fixedStep);
  _closingSequenceRunning = false;
  if (auto* complete = FindFirst<LevelCompleteController>()) complete->HandleLevelComplete();
}
