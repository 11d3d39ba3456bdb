#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

// One-shot sounds for the level's events: a warning when fuel runs low, a failure sound when the
// tank is empty and a cheer when a revive is granted. Each plays once on `audioSource`, over
// whatever it plays already. Without a source it disables itself and listens to nothing.
// The scene's shared effects object is named "SoundFX" (see ButtonSound).
class SfxController : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr lowFuelSound;
  engine::AudioClipPtr levelFailSound;
  engine::AudioClipPtr userRevivedSound;

  void HandleFuelLow();
  void HandleFuelEmpty();
  void HandleRevive();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void PlayOnce(const engine::AudioClipPtr& clip);
  bool _subscribed = false;
};
