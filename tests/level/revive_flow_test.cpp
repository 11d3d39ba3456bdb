// The failure and revive path across its components: the tank runs dry, the failure screen stops
// the game, the player asks for a revive, and the flight goes on with half a tank.
#include <gtest/gtest.h>

#include "engine/components/bloom_effect.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "fuel/fuel_controller.h"
#include "level/level_fail_controller.h"
#include "level/pause_controller.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class NearlyDryFuelController : public FuelController {
 public:
  void Drain(float amount) { SetFuelAmount(amount); }
};

// The failure menu's revive control, pressed during a frame as a click would be.
class ReviveControl : public Component {
 public:
  Ref<RevivePermissionProvider> provider;
  bool pressed = false;

 protected:
  void OnFrame() override {
    if (!pressed) return;
    pressed = false;
    provider->RequestRevive();
  }
};

class ReviveFlowTest : public test::EngineTest {
 protected:
  void SetUp() override {
    Create("Camera").AddComponent<BloomEffect>();
    SceneObject& menuObject = Create("LevelFailMenu");
    menu = &menuObject.AddComponent<CanvasGroup>();
    menuObject.SetActive(false);
    fail = &Create("LevelFail").AddComponent<LevelFailController>();
    fail->levelFailMenu = menu;
    fuel = &Create("Fuel").AddComponent<NearlyDryFuelController>();
    auto& provider = Create("Revive").AddComponent<RevivePermissionProvider>();
    provider.bypassAdsProvider = true;
    control = &menuObject.AddComponent<ReviveControl>();
    control->provider = &provider;
    panel = &Create("PausePanel");
    panel->SetActive(false);
    pause = &Create("Pause").AddComponent<PauseController>();
    pause->pausePanelObject = panel;
    Frame();
    TakeOffPublisher::OnTakeOffEvent.Raise();
  }

  void RunDry() {
    fuel->Drain(0.001f);
    int frames = 0;
    while (Time::timeScale() > 0.0f && frames < 600) {
      Frame();
      ++frames;
    }
  }

  CanvasGroup* menu = nullptr;
  LevelFailController* fail = nullptr;
  NearlyDryFuelController* fuel = nullptr;
  ReviveControl* control = nullptr;
  SceneObject* panel = nullptr;
  PauseController* pause = nullptr;
};

TEST_F(ReviveFlowTest, ARevivedFlightBurnsHalfATankAndCanFailAgain) {
  for (int failure = 1; failure <= 2; ++failure) {
    SCOPED_TRACE(failure);
    RunDry();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(menu->sceneObject().activeSelf());
    EXPECT_EQ(menu->alpha(), 1.0f);
    EXPECT_FALSE(fuel->isConsuming());

    pause->Pause();  // the pause button does nothing over the stopped game
    EXPECT_FALSE(panel->activeSelf());

    control->pressed = true;
    Frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(menu->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), 0.5f);
    EXPECT_TRUE(fuel->isConsuming());
    Frames(60);
    EXPECT_LT(fuel->fuelAmount(), 0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

// The empty event raised again while the failure is on (a reset plane bouncing off the runway
// used to do it) starts no second fade: the revive closes the card for good.
TEST_F(ReviveFlowTest, ARepeatedFailureDuringTheFadeDoesNotOutliveTheRevive) {
  fuel->Drain(0.001f);
  Frames(30);
  for (int repeat = 0; repeat < 2; ++repeat) {
    FuelController::OnFuelEmptyEvent.Raise();
    Frames(20);
  }
  RunDry();
  ASSERT_EQ(Time::timeScale(), 0.0f);
  control->pressed = true;
  Frame();
  Frames(150);  // longer than a second fade's grace and fade together
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(menu->sceneObject().activeSelf());
}

TEST_F(ReviveFlowTest, ThePauseButtonIsRefusedWhileTheFailureFadeRuns) {
  fuel->Drain(0.001f);
  Frames(80);  // the grace second and a little of the fade
  ASSERT_GT(Time::timeScale(), 0.0f);
  ASSERT_LT(Time::timeScale(), 1.0f);
  pause->Pause();
  EXPECT_FALSE(pause->paused());
  // Nothing is paused that the back key could resume behind the failure menu.
  RunDry();
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
