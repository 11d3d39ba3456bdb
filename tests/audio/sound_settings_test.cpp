/*
 * Checks that volumes are kept in the settings store as whole percentages from 0 to 100 and reach
 * the mixer as fractions from 0 to 1. The fixture makes an in-memory store the current one for the
 * length of each test.
 */
#include "audio/sound_settings.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/services/settings_store.h"

namespace {

class SoundSettingsTest : public ::testing::Test {
 protected:
  SoundSettingsTest() { engine::SettingsStore::SetCurrent(&store); }
  // Runs before the store member is destroyed, so the current pointer never outlives it. Mixer
  // volumes are static and go back to full for the next test.
  ~SoundSettingsTest() override {
    engine::SettingsStore::SetCurrent(nullptr);
    engine::AudioMixer::SetVolume(engine::AudioGroup::Music, 1.0f);
    engine::AudioMixer::SetVolume(engine::AudioGroup::Effects, 1.0f);
  }
  engine::SettingsStore store{":memory:"};
};

// A first start has the defaults; whatever else a damaged or edited store holds reads as the
// nearest volume there is, and start-up hands that to the mixer.
TEST_F(SoundSettingsTest, StoredVolumesAreLimitedAndApplied) {
  SoundSettings::Apply();
  EXPECT_FLOAT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Music), 0.8f);
  EXPECT_FLOAT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Effects), 1.0f);

  struct Case {
    int stored;
    int read;
  };
  // The cases lie on and just past both limits, then at the ends of int. The smallest int is
  // written as a subtraction because 2147483648 doesn't fit an int.
  for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{57, 57}, Case{101, 100}, Case{2147483647, 100},
                       Case{-2147483647 - 1, 0}}) {
    store.SetInt(SoundSettings::MUSIC_VOLUME, c.stored);
    store.SetInt(SoundSettings::EFFECTS_VOLUME, c.stored);
    EXPECT_EQ(SoundSettings::MusicVolume(), c.read) << c.stored;
    EXPECT_EQ(SoundSettings::EffectsVolume(), c.read) << c.stored;
  }
  // Text that is no number reads as the default, not as 0.
  store.SetString(SoundSettings::MUSIC_VOLUME, "loud");
  EXPECT_EQ(SoundSettings::MusicVolume(), SoundSettings::DEFAULT_MUSIC_VOLUME);

  // The setter limits before it stores, so the store itself holds 100.
  SoundSettings::SetEffectsVolume(250);
  EXPECT_EQ(store.GetInt(SoundSettings::EFFECTS_VOLUME), 100);
  // Setting reaches the mixer without another Apply: 40 becomes 0.4.
  SoundSettings::SetMusicVolume(40);
  EXPECT_FLOAT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Music), 0.4f);
  EXPECT_FLOAT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Effects), 1.0f);
}

}  // namespace
