/*
 * Checks the fuel controller that keeps its level in the static GameModel::Fuel, mirrors it on a
 * slider and asks a failure screen to show when the tank is nearly empty. Tests write the level
 * directly after raising take-off, then step frames at 0.004 burnt per second.
 */
#include "fuel/fuel_controller_v2.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "flight_events/level_fail_screen.h"
#include "flight_events/take_off_publisher.h"
#include "game_state/game_model.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Counts how often the fuel controller asks for the failure screen.
class CountingFailScreen : public LevelFailScreen {
 public:
  void ShowLevelFailed() override { ++shown; }
  int shown = 0;
};

class FuelControllerV2Test : public test::EngineTest {
 protected:
  void SetUp() override {
    // The static level outlives a flight, so a used value here proves that the controller refills
    // it on starting.
    GameModel::Fuel = 0.3f;  // left over from an earlier flight
    fail = &Create("LevelFail").AddComponent<CountingFailScreen>();
    // Starts disabled so that a test can see the controller enable it.
    fail->SetEnabled(false);
    slider = &Create("FuelSlider").AddComponent<Slider>();
    slider->SetRange(0.0f, 1.0f);
    fuel = &Create("Fuel").AddComponent<FuelControllerV2>();
    fuel->fuelSlider = slider;
    fuel->failController = fail;
    Frame();
  }

  CountingFailScreen* fail = nullptr;
  Slider* slider = nullptr;
  FuelControllerV2* fuel = nullptr;
};

TEST_F(FuelControllerV2Test, EveryFlightStartsFullAndBurnsOnlyAfterTakeOff) {
  EXPECT_EQ(GameModel::Fuel, 1.0f);
  Frames(600);
  EXPECT_EQ(GameModel::Fuel, 1.0f);

  TakeOffPublisher::OnTakeOffEvent.Raise();
  Frames(600);  // 10 s at 0.004 per second
  EXPECT_NEAR(GameModel::Fuel, 0.96f, 1e-4f);
  EXPECT_FLOAT_EQ(slider->value(), GameModel::Fuel);
}

TEST_F(FuelControllerV2Test, ADryTankShowsTheFailureScreenEveryFrameWithoutStoppingTime) {
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // Six frames burn 0.0004 and leave 0.0101, still no failure; ten more leave about 0.0094, which
  // counts as dry. The limit therefore lies slightly above zero.
  GameModel::Fuel = 0.0105f;
  Frames(6);
  EXPECT_EQ(fail->shown, 0);

  Frames(10);
  EXPECT_TRUE(fail->enabled());
  EXPECT_GT(fail->shown, 0);

  // The screen is asked for again on every frame. Time keeps running and the fuel keeps falling
  // below 0.
  const int before = fail->shown;
  Frames(600);
  EXPECT_EQ(fail->shown, before + 600);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_LT(GameModel::Fuel, 0.0f);
}

TEST_F(FuelControllerV2Test, AFuelItemBeforeTheTankRunsDryFillsItAndTheSliderFollows) {
  TakeOffPublisher::OnTakeOffEvent.Raise();
  GameModel::Fuel = 0.02f;
  Frame();
  GameModel::AddFuel();
  Frame();
  EXPECT_NEAR(slider->value(), 1.0f, 1e-3f);
  EXPECT_EQ(fail->shown, 0);
}

TEST_F(FuelControllerV2Test, WithoutSliderOrFailureScreenTheFuelStillBurns) {
  fuel->fuelSlider.Reset();
  fuel->failController.Reset();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // Already low enough to call for the failure screen; 60 frames burn 0.004 and leave about 0.001.
  GameModel::Fuel = 0.005f;
  Frames(60);
  EXPECT_LT(GameModel::Fuel, 0.002f);
  EXPECT_EQ(fail->shown, 0);
}

}  // namespace
