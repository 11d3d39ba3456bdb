#include "app/page_events.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "level/pause_controller.h"
#include "support/engine_fixture.h"

namespace {

class PageEventsTest : public test::EngineTest {
 protected:
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    EngineTest::TearDown();
  }
};

// Leaving the game (another window, a hidden tab, a phone turned upright) pauses a flight in
// play, and leaves alone a flight whose play has not begun (its controller still disabled)
// and a scene with no flight.
TEST_F(PageEventsTest, PausesOnlyAFlightInPlay) {
  PauseRunningFlight();  // no flight: nothing to do
  engine::SceneObject& panel = Create("PausePanel");
  panel.SetActive(false);
  engine::SceneObject& object = Create("Pause");
  auto& pause = object.AddComponent<PauseController>();
  pause.pausePanelObject = &panel;
  pause.SetEnabled(false);
  Frame();
  PauseRunningFlight();
  EXPECT_FALSE(pause.paused()) << "the start card is still up";

  pause.SetEnabled(true);
  Frame();
  PauseRunningFlight();
  EXPECT_TRUE(pause.paused());
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Coming back leaves the pause card up until the player resumes.
  Frames(3);
  EXPECT_TRUE(pause.paused());
}

}  // namespace
