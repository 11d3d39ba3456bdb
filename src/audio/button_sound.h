#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

// A click for an on-screen button or toggle, played on the shared effects source: the audio
// source of the scene object named `audioSourceContainerName`, found when first activated. Bind
// PlaySound() to a button's click and PlaySound(bool) to a toggle's value change (a toggle clicks
// only when switched on). Silent when the container object is missing.
class ButtonSound : public engine::Component {
 public:
  static constexpr const char* SOUND_FX_OBJECT = "SoundFX";

  std::string audioSourceContainerName = SOUND_FX_OBJECT;
  engine::AudioClipPtr sound;

  virtual void PlaySound();
  virtual void PlaySound(bool activated);

  engine::AudioSource* audioSource() const { return _audioSource.get(); }

 protected:
  void OnFirstActivated() override;

 private:
  engine::Ref<engine::AudioSource> _audioSource;
};
