#include <gtest/gtest.h>

#include "audio/game_sounds.h"
#include "audio/music_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/services/settings_store.h"
#include "flight_events/take_off_publisher.h"
#include "fuel/fuel_controller.h"
#include "game_state/access_settings.h"
#include "level/game_speed_controller.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class GameSpeedTest : public test::EngineTest {
 protected:
  void SetUp() override { SettingsStore::SetCurrent(&store); }
  void TearDown() override {
    test::EngineTest::TearDown();
    SettingsStore::SetCurrent(nullptr);
  }
  double GameDeltaOfNextFrame() {
    Frame();
    return engine.time().gameDelta;
  }
  SettingsStore store{":memory:"};
};

// At 85 % and 70 % a tank lasts 1 / 0.85 and 1 / 0.7 as long in real time as at full speed: the
// flight's clock, and the fuel burn on it, run slower.
TEST_F(GameSpeedTest, ATankLastsLongerInRealTimeAtALowerSpeed) {
  for (const int percent : AccessSettings::GAME_SPEEDS) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    AccessSettings::SetGameSpeedPercent(percent);
    SceneObject& level = Create("Level");
    level.AddComponent<GameSpeedController>();
    auto& fuel = Create("Fuel").AddComponent<FuelController>();
    fuel.consumptionRate = 10.0f;  // a full tank in 10 s of game time
    Frame();
    TakeOffPublisher::OnTakeOffEvent.Raise();
    const float start = Time::realTime();
    int frames = 0;
    while (fuel.fuelAmount() > 0.0f && frames < 60 * 60) {
      Frame();
      ++frames;
    }
    const float seconds = Time::realTime() - start;
    EXPECT_NEAR(seconds, 10.0f * 100.0f / static_cast<float>(percent), 2.0f / 60.0f);
    Destroy(level);
    Destroy(fuel.sceneObject());
    Frame();
    EXPECT_EQ(Time::gameSpeed(), 1.0f) << "full speed again once the flight has gone";
  }
}

// The game's own moments write the time scale on top of the chosen speed: a slow motion runs at
// its share of it and ends at the chosen speed, never at full speed; a change on the pause card
// takes effect at once.
TEST_F(GameSpeedTest, SlowMotionComposesWithTheSpeedAndAChangeTakesEffectAtOnce) {
  AccessSettings::SetGameSpeedPercent(70);
  auto& speed = Create("Level").AddComponent<GameSpeedController>();
  Frame();
  EXPECT_NEAR(GameDeltaOfNextFrame(), kFrame * 0.7, 1e-9);
  Time::SetTimeScale(0.5f);
  EXPECT_NEAR(GameDeltaOfNextFrame(), kFrame * 0.35, 1e-9);
  Time::SetTimeScale(1.0f);  // as a resume or a revive writes it
  EXPECT_NEAR(GameDeltaOfNextFrame(), kFrame * 0.7, 1e-9);
  AccessSettings::SetGameSpeedPercent(85);
  speed.Apply();
  EXPECT_NEAR(GameDeltaOfNextFrame(), kFrame * 0.85, 1e-9);
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(GameDeltaOfNextFrame(), 0.0);
  Time::SetTimeScale(1.0f);
}

// A change of speed on the pause card reaches the flight's music at once: the tune at the new
// tempo, still paused behind the card.
TEST_F(GameSpeedTest, AChangeOfSpeedLaysTheFlightsTuneOutAtTheNewTempo) {
  AccessSettings::SetGameSpeedPercent(100);
  SceneObject& object = Create("Music");
  auto& track = object.AddComponent<AudioSource>();
  track.clip = GameSounds::GameplayTheme(100);
  auto& music = object.AddComponent<MusicController>();
  music.gameplay = &track;
  music.changeMusicOnTakeOff = false;
  auto& speed = Create("Level").AddComponent<GameSpeedController>();
  Frame();
  track.Play();
  track.Pause();
  AccessSettings::SetGameSpeedPercent(70);
  speed.Apply();
  EXPECT_EQ(track.clip, GameSounds::GameplayTheme(70));
  EXPECT_TRUE(track.isPaused());
  track.Resume();
  EXPECT_TRUE(track.isPlaying());
}

}  // namespace
