#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// What a sound device must provide. Sources keep their own state (playing, paused, volume, where
// the clip is) on the engine's real clock; a back end only renders the voices they start, so the
// game behaves the same with a device, with the null back end, or when the device goes away.
//
// A voice is one clip playing once or looping. Ids are never 0 and never reused; calls with an
// unknown or finished voice do nothing.
class AudioBackend {
 public:
  using VoiceId = uint32_t;

  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;
  // True when something can be heard through this back end.
  virtual bool hasDevice() const = 0;

  // Starts `clip` from its beginning at `gain` (0..1, before the listener gain). Returns 0 when
  // the back end has no voice to spare.
  virtual VoiceId StartVoice(const AudioClipPtr& clip, float gain, bool loop) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void PauseVoice(VoiceId voice) = 0;
  virtual void ResumeVoice(VoiceId voice) = 0;
  virtual void SetVoiceGain(VoiceId voice, float gain) = 0;
  // Plays the voice `pitch` times faster (and higher); 1 is the clip as it was recorded.
  virtual void SetVoicePitch(VoiceId /*voice*/, float /*pitch*/) {}
  virtual void SetListenerGain(float gain) = 0;
  // Once a frame: reclaims the voices that have finished.
  virtual void Update() {}
};

// Hears nothing; every call succeeds. The default back end (headless runs, tests, no device).
class NullAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool hasDevice() const override { return false; }
  VoiceId StartVoice(const AudioClipPtr& clip, float gain, bool loop) override;
  void StopVoice(VoiceId) override {}
  void PauseVoice(VoiceId) override {}
  void ResumeVoice(VoiceId) override {}
  void SetVoiceGain(VoiceId, float) override {}
  void SetListenerGain(float) override {}

 private:
  VoiceId _next = 1;
};

// The back end every source talks to. Replacing it (at start-up, or in a test) stops nothing:
// sources that were playing keep their state and are simply not heard on the new one until they
// are played again.
class Audio {
 public:
  static AudioBackend& backend();
  // Installs `backend` (nullptr: the null back end) and gives it the current listener volume.
  // Returns the previous one.
  static std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
  // Bumped by every SetBackend, so sources can tell that their voice ids belong to an old one.
  static uint32_t backendGeneration();
};

}  // namespace engine
