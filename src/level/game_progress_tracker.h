#pragma once

#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Counts the collected pickup spheres against the level's quotas, shows the count of the kind
// just collected, and once every quota is met closes the level: the full fuel controller is
// switched off, the picture blooms and the gameplay music and time run down over about 4.6 s of
// real time, then the level completion controller takes over with time back at normal speed.
class GameProgressTracker : public engine::Component {
 public:
  // Names of the display objects looked up when the fields are left unset.
  static constexpr const char* PICKUPS_CURRENT = "PickupsCurrent";
  static constexpr const char* PICKUPS_TOTAL = "PickupsTotal";
  static constexpr const char* PICKUP_ICON = "PickupIcon";
  // Seconds of game time over which the counter fades in after each pickup.
  static constexpr float COUNTER_FADE_SECONDS = 5.0f;

  // Collected count of the kind just collected.
  engine::Ref<engine::Text> pickupsCurrentText;
  // Quota of that kind (before the first pickup: half the spheres in the level).
  engine::Ref<engine::Text> pickupsTotalText;
  // A fixed icon beside the counter.
  engine::Ref<engine::Image> pickupIconImage;
  // The icon of the kind just collected, taken from spritesCollectIcons.
  engine::Ref<engine::Image> pickupIconWIndex;
  // One icon per pickup kind 0, 1, 2.
  std::array<std::shared_ptr<engine::Texture>, 3> spritesCollectIcons{};

  // The handler of PickupSphere::OnCollectEvent: `index` is the kind collected.
  void RegisterPickup(int index);
  // Stops fuel consumption and starts the closing sequence.
  virtual void RegisterLevelComplete();
  // Ends the closing sequence if it is running, with the time scale and the physics step back
  // where the sequence found them: a restart during the run-down must not leave the reloaded
  // level slowed down.
  void StopClosingSequence();

  int numPickupsTotal() const { return _numPickupsTotal; }
  bool levelCompleted() const { return _levelCompleted; }

 protected:
  void OnFirstActivated() override;
  void OnDestroyed() override;

 private:
  void LatePickupStart();
  void ShowPickupCounter(int index);
  void ShowTotal(int total);
  engine::Sequence FadeOutCoroutine();

  int _numPickupsTotal = 0;
  engine::SequenceId _closingSequence = 0;
  bool _closingSequenceRunning = false;
  float _fixedStepBeforeClosing = 0.0f;
  bool _subscribed = false;
  // The closing sequence has begun: later pickups still count but close nothing again.
  bool _levelCompleted = false;
};
