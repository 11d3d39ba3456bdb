/*
 * Plays real scenes with a pilot component in the player's place until the level counter reaches a
 * goal or a limit of simulated time runs out. It then checks what was stored and which scenes were
 * passed. The pilot is created once in the fixture and stays through every scene load.
 */
#include <gtest/gtest.h>

#include "app/self_playing_pilot.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/game_systems.h"
#include "engine/services/settings_store.h"
#include "flight_events/ui_events_publisher.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "scenes/scene_catalog.h"
#include "support/engine_fixture.h"

namespace {

// The whole game headless, as `game --headless --autopilot` runs it, on a store in memory.
class FlightLevelTest : public test::EngineTest {
 protected:
  // The members below are already built when this body runs. The pilot must survive loads, or the
  // first LoadSceneNow would remove it.
  FlightLevelTest() {
    engine::SettingsStore::SetCurrent(&store);
    RegisterScenes(engine);
    engine::SceneObject& pilot = Create("Autopilot");
    pilot.SetSurvivesLoads();
    pilot.AddComponent<SelfPlayingPilot>();
  }
  // The scene goes first, while the store is still current; the static input, time scale and store
  // pointer are reset after it.
  void TearDown() override {
    EngineTest::TearDown();
    engine::VirtualInput::Reset();
    engine::Time::SetTimeScale(1.0f);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  // Runs frames until `done` holds or `seconds` of real time have passed; true if it held.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    // Simulated time at 60 frames a second: 240 s are at most 14,400 frames, however fast they
    // run. The condition is tested after each frame, so at least one frame runs.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  engine::SettingsStore store{":memory:"};
  engine::GameSystems systems{engine, {}};
};

TEST_F(FlightLevelTest, TheFirstLevelIsFlownAndCompletedByTheSelfPlayingPilot) {
  ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
  // Play, as the start menu's button does.
  Frames(30);
  // Raises the play event directly, without a button press.
  Create("Play").AddComponent<UIEventsPublisher>().PublishPlay();

  const bool completed = RunUntil([] { return GameModel::Level() >= 1; }, 240.0);
  ASSERT_TRUE(completed) << "the first level needs one pickup; collected "
                         << GameModel::CurrentPickups[0] << " of " << GameModel::NeededPickups[0];
  EXPECT_TRUE(RunUntil([&] { return engine.activeSceneName() == "Map"; }, 10.0))
      << "completion hands over to the world map";
  // The fallback of 0 differs from the expected 1, so a missing key fails here.
  EXPECT_EQ(store.GetInt("LEVEL", 0), 1) << "the progress is stored";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlightLevelTest, AFirstStartGoesFromThePolicyThroughTheMenuAndTheMapToTwoFlownLevels) {
  ASSERT_TRUE(engine.LoadSceneNow("Privacy"));
  std::vector<std::string> scenes{"Privacy"};
  const bool flown = RunUntil(
      [&] {
        // Runs after every frame and notes a scene only when it changes, so a second visit to the
        // map is listed again.
        if (engine.activeSceneName() != scenes.back()) scenes.push_back(engine.activeSceneName());
        return GameModel::Level() >= 2;
      },
      600.0);
  ASSERT_TRUE(flown) << "stored level " << GameModel::Level() << " after scenes " << scenes.size();
  const std::vector<std::string> expected{"Privacy",   "MainMenu", "Map",
                                          "Gameplay1", "Map",      "Gameplay1"};
  // Must stop the test when too few scenes were seen, as begin() + 6 would otherwise run past the
  // end. More than six are allowed, and only the first six are compared.
  ASSERT_GE(scenes.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 6), expected);
  EXPECT_EQ(store.GetInt("AGREED_START_POLICY", 0), 1) << "consent is stored";
  EXPECT_GE(GameModel::CurrentPoint(), 0) << "the journey has begun on the map";
  EXPECT_GE(GameModel::DestinationPoint(), 0);
  EXPECT_NE(GameModel::LocationName(), "aaaaaaaaa") << "the destination's name is stored";
}

}  // namespace
