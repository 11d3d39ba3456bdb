#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// A sound emitter on a scene object. With no sound device (headless, tests) it keeps exactly the
// same state, and nothing is heard.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnCreate = false;  // start playing `clip` when first created active

  float volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to [0, 1]

  void Play();                                   // (re)starts `clip` from the beginning
  void PlayOnce(const AudioClipPtr& clip, float volumeScale = 1.0f);  // overlaps what plays
  void Stop();
  void Pause();
  void Resume();
  bool isPlaying() const;
  bool isPaused() const;
};

// The listener: the master volume of everything heard.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
};

}  // namespace engine
