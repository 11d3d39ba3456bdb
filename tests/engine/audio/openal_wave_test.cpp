// One run through OpenAL Soft's `wave` back end (no sound card needed): a clip played on a source
// must end up, audible, in the file the back end writes, and the listener volume at 0 must
// silence it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The samples of a WAV file (16-bit PCM or 32-bit float, channels interleaved) as -1..1, and how
// many of them make a second; empty when unreadable.
struct Wave {
  std::vector<float> samples;
  unsigned perSecond = 0;

  // The loudest sample from `from` to `to` seconds into the file.
  float Peak(float from, float to) const {
    const auto at = [&](float seconds) {
      const double index = static_cast<double>(seconds) * perSecond;
      return static_cast<size_t>(std::clamp(index, 0.0, static_cast<double>(samples.size())));
    };
    float peak = 0.0f;
    for (size_t i = at(from); i < at(to); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
  }
  float seconds() const {
    return perSecond > 0 ? static_cast<float>(samples.size()) / perSecond : 0.0f;
  }
};

Wave ReadWave(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wave wave;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wave;
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
  };
  auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
  unsigned format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned size = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      format = u16(body);
      wave.perSecond = u16(body + 2) * u32(body + 4);  // channels x sample rate
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's first field
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end =
          std::min(bytes.size(), body + (size == 0xFFFFFFFFu || size == 0 ? bytes.size() : size));
      if (format == 1 && bits == 16) {
        for (size_t i = body; i + 2 <= end; i += 2) {
          wave.samples.push_back(static_cast<int16_t>(u16(i)) / 32768.0f);
        }
      } else if (format == 3 && bits == 32) {
        for (size_t i = body; i + 4 <= end; i += 4) {
          float v;
          std::memcpy(&v, &bytes[i], 4);
          wave.samples.push_back(v);
        }
      }
      return wave;
    }
    at = body + size + (size & 1u);
  }
  return wave;
}

// Runs frames on the real clock, as the game does: the wave back end mixes in real time.
void RunFor(engine::Engine& engine, float seconds) {
  const auto frames = static_cast<int>(seconds * 60.0f);
  for (int frame = 0; frame < frames; ++frame) {
    engine.Frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
}

TEST(OpenAlWaveTest, PlayedClipIsInTheOutputFileUntilTheListenerIsMuted) {
  const fs::path dir =
      fs::temp_directory_path() / ("openal_wave_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path output = dir / "out.wav";
  const fs::path config = dir / "alsoft.conf";
  std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << output.string() << "\n";
  ::setenv("ALSOFT_CONF", config.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);

  {
    engine::Engine engine;
    auto& audio = engine.AddSystem(std::make_unique<engine::AudioSystem>());
    ASSERT_TRUE(audio.hasDevice());

    engine::SynthTrack track(0.5f);
    track.AddChord(0.0f, 0.45f, {57, 61, 64}, engine::Waveform::Triangle, 0.3f);
    auto& source = engine.scene().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source.clip = track.Build("chord");
    source.loop = true;
    source.SetVolume(0.8f);
    source.Play();
    RunFor(engine, 0.6f);
    EXPECT_TRUE(source.isPlaying());
    // The sound switch off: the source plays on, and the device falls silent.
    engine::AudioListener::SetVolume(0.0f);
    RunFor(engine, 0.6f);
    EXPECT_TRUE(source.isPlaying());
    engine.scene().DestroyAll();
    engine::AudioListener::SetVolume(1.0f);
  }  // closing the device finishes the file

  const Wave wave = ReadWave(output);
  ASSERT_GT(wave.perSecond, 0u) << "no readable WAV file at " << output;
  ASSERT_GT(wave.samples.size(), wave.perSecond) << "less than a second of sound was written";
  EXPECT_GT(wave.Peak(0.1f, 0.5f), 0.1f) << "the played chord is not in the output";
  // The last fifth of a second lies well after the switch (the device mixes a little ahead).
  EXPECT_LT(wave.Peak(wave.seconds() - 0.2f, wave.seconds()), 0.001f)
      << "still heard with the listener volume at 0";
  fs::remove_all(dir);
}

}  // namespace
