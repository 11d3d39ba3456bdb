#include "app/story_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flight_events/pause_publisher.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/ui_events_publisher.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "support/engine_fixture.h"

namespace {

class StoryLogTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // The counters are static and would carry over into the next test.
    GameModel::NeededPickups = {};
    GameModel::CurrentPickups = {};
    EngineTest::TearDown();
  }
};

// One line per thing a watcher cares about, in order, and the counts at the end.
TEST_F(StoryLogTest, TellsTheFlightAsItHappensAndSumsItUp) {
  engine.RegisterScene("Gameplay1", [](engine::Scene&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
  engine::SceneObject& object = Create("Story");
  object.SetSurvivesLoads();
  StoryLog& story = object.AddComponent<StoryLog>();
  testing::internal::CaptureStdout();
  Frame();
  GameModel::NeededPickups = {1, 0, 2};
  GameModel::CurrentPickups = {0, 0, 0};
  UIEventsPublisher::OnPlayEvent.Raise();
  Frame();
  GameModel::CurrentPickups = {0, 0, 1};
  Frame();
  PausePublisher::OnPauseEvent.Raise();
  PausePublisher::OnUnPauseEvent.Raise();
  FuelController::OnFuelEmptyEvent.Raise();
  RevivePermissionProvider::OnReviveGranted.Raise();
  GameModel::CurrentPickups = {1, 0, 2};  // two in one frame: both are told
  Frame();
  Frames(3);
  story.PrintSummary();
  const std::string out = testing::internal::GetCapturedStdout();

  const char* expected[] = {"Scene \"Gameplay1\"",
                            "Level 1 started: collect 1 gold, 2 violet",
                            "Pickup: violet 1/2",
                            "Flight paused",
                            "Flight resumed",
                            "Out of fuel: the level stops",
                            "Revived: the tank is refilled and the flight goes on",
                            "Pickup: gold 1/1",
                            "Pickup: violet 2/2",
                            "Level 1 complete",
                            "Summary: 0:00 played, 1 level(s) started, 1 completed, 3 pickup(s), "
                            "1 failure(s), 1 revive(s), 0 ad(s)"};
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found;
  }
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 11) << out;
  EXPECT_EQ(out.find("[info]"), std::string::npos) << "no log lines in the story";
}

}  // namespace
