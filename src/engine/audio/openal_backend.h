#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Sound through OpenAL Soft: each voice is an OpenAL source playing the clip's buffer, made once
// per clip and kept while the clip lives. Mono and stereo 16-bit clips; no positional sound (the
// game's sounds are all heard at the listener).
//
// Which device OpenAL Soft opens is its own configuration: ALSOFT_DRIVERS picks the back end
// ("null" and "wave" need no sound card; "wave" writes what it mixes to the file named in the
// [wave] section of the file ALSOFT_CONF points at).
class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the default device (or `deviceName`); logs why and returns nullptr when none opens.
  static std::unique_ptr<OpenAlBackend> Open(const char* deviceName = nullptr);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  const char* name() const override { return "OpenAL Soft"; }
  bool hasDevice() const override { return true; }
  const std::string& deviceName() const { return _deviceName; }

  VoiceId StartVoice(const AudioClipPtr& clip, float gain, bool loop) override;
  void StopVoice(VoiceId voice) override;
  void PauseVoice(VoiceId voice) override;
  void ResumeVoice(VoiceId voice) override;
  void SetVoiceGain(VoiceId voice, float gain) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void SetListenerGain(float gain) override;
  void Update() override;

  size_t voiceCount() const { return _voices.size(); }

  // More voices than this at once are refused (a burst of one-shots drops its newest).
  static constexpr size_t kMaxVoices = 64;

 private:
  OpenAlBackend() = default;
  unsigned BufferFor(const AudioClipPtr& clip);
  void Release(VoiceId voice);

  struct Voice {
    unsigned source = 0;
    AudioClipPtr clip;  // keeps the buffer's clip alive while it plays
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  void* _device = nullptr;   // ALCdevice*
  void* _context = nullptr;  // ALCcontext*
  std::string _deviceName;
  std::map<VoiceId, Voice> _voices;
  std::vector<unsigned> _freeSources;
  std::map<const AudioClip*, Buffer> _buffers;
  VoiceId _next = 1;
};

}  // namespace engine
