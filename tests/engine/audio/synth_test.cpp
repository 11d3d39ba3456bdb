#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Envelope;
using engine::SynthTrack;
using engine::Waveform;

TEST(SynthTest, EnvelopeRisesHoldsAndReleases) {
  const Envelope env{0.1f, 0.2f, 0.5f, 0.4f};
  struct Case {
    float t;
    float level;
  };
  for (const Case& c :
       {Case{-1, 0}, Case{0.05f, 0.5f}, Case{0.1f, 1}, Case{0.2f, 0.75f}, Case{0.3f, 0.5f},
        Case{0.9f, 0.5f}, Case{1.2f, 0.25f}, Case{1.4f, 0}, Case{3, 0}}) {
    EXPECT_NEAR(env.LevelAt(c.t, 1.0f), c.level, 1e-4f) << "t = " << c.t;
  }
  // Released during the attack: from where it had got to.
  EXPECT_NEAR(env.LevelAt(0.07f, 0.05f), 0.5f * 0.95f, 1e-4f);
}

// A tone is at its pitch (counted by rising zero crossings), in its time span only.
TEST(SynthTest, ToneHasItsPitchAndPlace) {
  EXPECT_NEAR(engine::NoteFrequency(69), 440.0f, 1e-3f);
  EXPECT_NEAR(engine::NoteFrequency(57), 220.0f, 1e-3f);
  SynthTrack track(1.0f);
  track.AddTone(0.25f, 0.5f, 440.0f, Waveform::Sine, 0.5f, {0.0f, 0.0f, 1.0f, 0.0f});
  const auto& s = track.samples();
  const auto at = [](float seconds) {
    return static_cast<size_t>(seconds * SynthTrack::kSampleRate);
  };
  int crossings = 0;
  float peak = 0.0f;
  for (size_t i = at(0.25f) + 1; i < at(0.75f); ++i) {
    crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    peak = std::max(peak, std::abs(s[i]));
  }
  EXPECT_NEAR(crossings, 220, 1);
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
  for (size_t i = 0; i < at(0.25f); ++i) ASSERT_EQ(s[i], 0.0f);
  for (size_t i = at(0.75f) + 1; i < s.size(); ++i) ASSERT_EQ(s[i], 0.0f);
}

// Loud mixes are brought down to full scale instead of clipping; quiet ones are kept; the same
// recipe gives the same clip every time.
TEST(SynthTest, BuildKeepsPeaksInRangeAndIsRepeatable) {
  auto make = [] {
    SynthTrack track(0.5f, 7);
    track.AddChord(0.0f, 0.4f, {60, 64, 67}, Waveform::Saw, 0.6f);
    track.AddNoiseBurst(0.0f, 0.2f, 0.8f, {0.001f, 0.1f, 0.0f, 0.0f}, 0.5f);
    return track.Build("chord");
  };
  const auto clip = make();
  EXPECT_EQ(clip->sampleRate(), SynthTrack::kSampleRate);
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
  int peak = 0;
  for (int16_t v : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_EQ(peak, 32767);
  EXPECT_EQ(make()->samples(), clip->samples());

  SynthTrack quiet(0.1f);
  quiet.AddTone(0.0f, 0.1f, 1000.0f, Waveform::Square, 0.25f, {0, 0, 1, 0});
  const auto q = quiet.Build("quiet");
  EXPECT_EQ(q->samples()[10], static_cast<int16_t>(std::lround(0.25f * 32767.0f)));

  SynthTrack song(4.0f);
  const float end =
      song.AddMelody(0.0f, 120.0f, {{60, 1}, {-1, 1}, {67, 2}}, Waveform::Triangle, 0.3f);
  EXPECT_FLOAT_EQ(end, 2.0f);
}

}  // namespace
