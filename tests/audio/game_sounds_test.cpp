#include "audio/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <string>

namespace {

using engine::AudioClipPtr;

// Loudest sample in [from, to) seconds, as a fraction of full scale.
float Peak(const engine::AudioClip& clip, float from, float to) {
  const auto& samples = clip.samples();
  const size_t first = static_cast<size_t>(std::max(from, 0.0f) * clip.sampleRate());
  const size_t last = std::min(samples.size(), static_cast<size_t>(to * clip.sampleRate()));
  int peak = 0;
  for (size_t i = first; i < last; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return static_cast<float>(peak) / 32767.0f;
}

float Rms(const engine::AudioClip& clip) {
  double sum = 0.0;
  for (int16_t s : clip.samples()) sum += (s / 32767.0) * (s / 32767.0);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples().size())));
}

TEST(GameSoundsTest, ThemesAreWholeBarsAndLoopOnSilence) {
  struct Case {
    AudioClipPtr clip;
    float bpm;
    int bars;
  };
  const Case cases[] = {
      {GameSounds::MenuTheme(), GameSounds::MENU_BPM, GameSounds::MENU_BARS},
      {GameSounds::GameplayTheme(), GameSounds::GAMEPLAY_BPM, GameSounds::GAMEPLAY_BARS},
      {GameSounds::GameplayTheme(70), GameSounds::GAMEPLAY_BPM * 0.7f, GameSounds::GAMEPLAY_BARS},
      {GameSounds::MapTheme(), GameSounds::MAP_BPM, GameSounds::MAP_BARS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip->name());
    const float length = c.clip->length();
    EXPECT_NEAR(length, static_cast<float>(c.bars) * 4.0f * 60.0f / c.bpm, 1.0f / 44100.0f);
    EXPECT_GT(length, 10.0f);
    // The seam: the end has died away and the beginning rises from silence, so going round
    // makes no click.
    EXPECT_LT(Peak(*c.clip, length - 0.003f, length), 0.02f);
    const auto& samples = c.clip->samples();
    EXPECT_LT(std::abs(samples.front() - samples.back()), 0.02f * 32767.0f);
    // And it is music, not silence: loud enough all the way through, never clipped.
    EXPECT_GT(Rms(*c.clip), 0.04f);
    for (float at = 0.0f; at + 1.0f < length; at += 1.0f) {
      EXPECT_GT(Peak(*c.clip, at, at + 1.0f), 0.1f) << "second " << at;
    }
    EXPECT_LE(Peak(*c.clip, 0.0f, length), 1.0f);
  }
}

TEST(GameSoundsTest, EffectsAreShortAudibleAndEndInSilence) {
  struct Case {
    AudioClipPtr clip;
    float maxSeconds;
  };
  const Case cases[] = {
      {GameSounds::ButtonClick(), 0.1f}, {GameSounds::LowFuelWarning(), 1.2f},
      {GameSounds::EmptyTank(), 2.5f},   {GameSounds::Revive(), 1.5f},
      {GameSounds::Crunch(), 1.0f},      {GameSounds::Thump(), 0.4f},
      {GameSounds::Whoosh(), 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip->name());
    const float length = c.clip->length();
    EXPECT_LE(length, c.maxSeconds);
    EXPECT_GT(Peak(*c.clip, 0.0f, length), 0.15f);
    EXPECT_LT(Peak(*c.clip, length - 0.002f, length), 0.01f);
  }
}

// The flight's theme at a slower game speed is the same tune at a slower tempo, not lower: a clip
// played at 0.7 of its speed would cross zero exactly 0.7 times as often a second; laid out again
// its notes keep their pitch, and only the gaps between the drums' short hits grow.
// Each speed's clip is made once.
TEST(GameSoundsTest, TheFlightThemeAtASlowerSpeedKeepsItsPitch) {
  const auto crossingsPerSecond = [](const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<float>(crossings) / clip.length();
  };
  const AudioClipPtr full = GameSounds::GameplayTheme(100);
  const AudioClipPtr slow = GameSounds::GameplayTheme(70);
  EXPECT_NEAR(slow->length() / full->length(), 1.0f / 0.7f, 1e-3f);
  const float ratio = crossingsPerSecond(*slow) / crossingsPerSecond(*full);
  EXPECT_GT(ratio, 0.8f);
  EXPECT_LT(ratio, 1.05f);
  EXPECT_EQ(slow, GameSounds::GameplayTheme(70));
  EXPECT_EQ(GameSounds::GameplayTheme(85), GameSounds::GameplayTheme(85));
}

// Made once, also when a worker prepares them while the game asks for them: both get the same.
TEST(GameSoundsTest, EachClipIsMadeOnceAndShared) {
  auto prepared = std::async(std::launch::async, GameSounds::Prepare);
  const AudioClipPtr drone = GameSounds::EngineDrone();
  const AudioClipPtr gameplay = GameSounds::GameplayTheme();
  prepared.get();
  EXPECT_EQ(drone, GameSounds::EngineDrone());
  EXPECT_EQ(gameplay, GameSounds::GameplayTheme());
  EXPECT_EQ(GameSounds::MenuTheme(), GameSounds::MenuTheme());
  EXPECT_EQ(GameSounds::ButtonClick(), GameSounds::ButtonClick());
  EXPECT_NE(GameSounds::MenuTheme(), GameSounds::GameplayTheme());
}

}  // namespace
