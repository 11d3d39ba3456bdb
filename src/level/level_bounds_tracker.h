#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

// Counts the level-bounds trigger volumes the airplane is inside. When it has left the last of
// them it plays a sound, wipes the trails, makes the picture glow, puts the airplane back at its
// start and lets the glow fade again. The count follows the trigger contacts for the whole level:
// the airplane put back inside a volume counts it again through the ordinary enter contact.
class LevelBroundsTracker : public engine::Component {
 public:
  std::string levelBoundsTag;
  engine::AudioClipPtr resetSound;
  // With reduced motion there is no glow: the airplane flies on for REDUCED_MOTION_HOLD seconds
  // of game time, then the veil cross-fades in and out in REDUCED_MOTION_CROSS_FADE each around
  // the reset.
  static constexpr float REDUCED_MOTION_HOLD = 1.2f;
  static constexpr float REDUCED_MOTION_CROSS_FADE = 0.25f;

  int currentSensorsCount() const { return _currentSensorsCount; }
  // How far the screen has faded over the reset: 0 in flight, rising to 1 over the last half
  // second or so of the glow (the moment the airplane is put back) and falling back to 0 in the
  // first third of a second after it. The flight's interface draws it as a pale veil, so the
  // jump back to the start is not seen.
  float resetFade() const { return _resetFade; }

 protected:
  void OnFirstActivated() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  void RegisterAbandonedLevel();
  engine::Sequence FadeOutCoroutine();
  void ResetAirplane();

  int _currentSensorsCount = 0;
  engine::Ref<engine::AudioSource> _soundSource;
  float _defaultBloomIntensity = 0.0f;
  float _defaultBloomThreshold = 0.0f;
  float _resetFade = 0.0f;
};
