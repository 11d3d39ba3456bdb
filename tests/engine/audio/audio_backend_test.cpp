#include "engine/audio/audio_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "support/engine_fixture.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

// Writes down what the sources ask of it.
class RecordingBackend final : public AudioBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& log) : _log(log) {}
  const char* name() const override { return "recording"; }
  bool hasDevice() const override { return true; }
  VoiceId StartVoice(const engine::AudioClipPtr& clip, float gain, bool loop) override {
    _log.push_back("start " + clip->name() + " " + std::to_string(gain).substr(0, 4) +
                   (loop ? " loop" : ""));
    return _next++;
  }
  void StopVoice(VoiceId v) override { _log.push_back("stop " + std::to_string(v)); }
  void PauseVoice(VoiceId v) override { _log.push_back("pause " + std::to_string(v)); }
  void ResumeVoice(VoiceId v) override { _log.push_back("resume " + std::to_string(v)); }
  void SetVoiceGain(VoiceId v, float g) override {
    _log.push_back("gain " + std::to_string(v) + " " + std::to_string(g).substr(0, 4));
  }
  void SetListenerGain(float g) override {
    _log.push_back("listener " + std::to_string(g).substr(0, 4));
  }

 private:
  std::vector<std::string>& _log;
  VoiceId _next = 1;
};

class AudioBackendTest : public test::EngineTest {
 protected:
  AudioBackendTest() { engine::Audio::SetBackend(std::make_unique<RecordingBackend>(calls)); }
  void TearDown() override {
    EngineTest::TearDown();
    AudioListener::SetVolume(1.0f);
    engine::Audio::SetBackend(nullptr);
  }
  static engine::AudioClipPtr Clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(1000), 1000);
  }
  std::vector<std::string> calls;
  std::vector<std::string> second;  // a second device's calls
};

// The source drives the device's voices: volumes scale one-shots, pause and resume reach every
// voice that sounds, and the listener's volume is the device's master gain.
TEST_F(AudioBackendTest, SourcesDriveTheDeviceVoices) {
  auto& source = Create("Speaker").AddComponent<AudioSource>();
  source.clip = Clip("music");
  source.loop = true;
  source.SetVolume(0.5f);
  calls.clear();

  source.Play();
  source.PlayOnce(Clip("ding"), 0.5f);
  source.SetVolume(1.0f);
  source.Pause();
  source.Resume();
  AudioListener::SetVolume(0.0f);
  source.Stop();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"start music 0.50 loop", "start ding 0.25", "gain 1 1.00",
                                      "gain 2 0.50", "pause 1", "pause 2", "resume 1", "resume 2",
                                      "listener 0.00", "stop 1", "stop 2"}));
}

// A new device (or none) takes over without the old voice ids reaching it; sources keep their
// state and are heard again from their next Play.
TEST_F(AudioBackendTest, SwappingTheDeviceKeepsSourceState) {
  auto& source = Create("Speaker").AddComponent<AudioSource>();
  source.clip = Clip("music");
  source.loop = true;
  source.Play();
  engine::Audio::SetBackend(std::make_unique<RecordingBackend>(second));
  EXPECT_EQ(second, (std::vector<std::string>{"listener 1.00"}));
  EXPECT_TRUE(source.isPlaying());
  source.Pause();
  source.Stop();
  EXPECT_EQ(second.size(), 1u);
  source.Play();
  EXPECT_EQ(second.back(), "start music 1.00 loop");
}

}  // namespace
