// One run through OpenAL Soft's `wave` back end (no sound card needed): a clip played on a source
// must end up, audible, in the file the back end writes.
#include <gtest/gtest.h>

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

// The loudest sample of a WAV file (16-bit PCM or 32-bit float), 0..1; -1 when unreadable.
float PeakOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return -1.0f;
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
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's first field
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end =
          std::min(bytes.size(), body + (size == 0xFFFFFFFFu || size == 0 ? bytes.size() : size));
      float peak = 0.0f;
      if (format == 1 && bits == 16) {
        for (size_t i = body; i + 2 <= end; i += 2) {
          peak = std::max(peak, std::abs(static_cast<int16_t>(u16(i)) / 32768.0f));
        }
      } else if (format == 3 && bits == 32) {
        for (size_t i = body; i + 4 <= end; i += 4) {
          float v;
          std::memcpy(&v, &bytes[i], 4);
          peak = std::max(peak, std::abs(v));
        }
      } else {
        return -1.0f;
      }
      return peak;
    }
    at = body + size + (size & 1u);
  }
  return -1.0f;
}

TEST(OpenAlWaveTest, PlayedClipIsInTheOutputFile) {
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
    // The wave back end mixes in real time: give it time to write.
    for (int frame = 0; frame < 40; ++frame) {
      engine.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(source.isPlaying());
    engine.scene().DestroyAll();
  }  // closing the device finishes the file

  const float peak = PeakOf(output);
  EXPECT_GT(peak, 0.1f) << "the output file " << output << " is silent or unreadable";
  fs::remove_all(dir);
}

}  // namespace
