#include "fuel/fuel_controller_v2.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game_state/game_model.h"
#include "level/level_fail_controller.h"
#include "level/take_off_publisher.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class FuelControllerV2Test : public test::EngineTest {
 protected:
  void SetUp() override {
    GameModel::Fuel = 0.3f;  // left over from an earlier flight
    SceneObject& menuObject = Create("LevelFailMenu");
    menu = &menuObject.AddComponent<CanvasGroup>();
    menuObject.SetActive(false);
    fail = &Create("LevelFail").AddComponent<LevelFailController>();
    fail->levelFailMenu = menu;
    fail->SetEnabled(false);
    slider = &Create("FuelSlider").AddComponent<Slider>();
    slider->SetRange(0.0f, 1.0f);
    fuel = &Create("Fuel").AddComponent<FuelControllerV2>();
    fuel->_fuelSlider = slider;
    fuel->_failController = fail;
    Frame();
  }

  CanvasGroup* menu = nullptr;
  LevelFailController* fail = nullptr;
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

TEST_F(FuelControllerV2Test, ADryTankShowsTheFailureMenuEveryFrameWithoutStoppingTime) {
  TakeOffPublisher::OnTakeOffEvent.Raise();
  GameModel::Fuel = 0.0105f;
  Frames(6);
  EXPECT_FALSE(menu->sceneObject().activeSelf());

  Frames(10);
  EXPECT_TRUE(fail->enabled());
  EXPECT_TRUE(menu->sceneObject().activeSelf());
  EXPECT_EQ(menu->alpha(), 1.0f);

  // Something dims the menu: the next frame makes it opaque again. Time keeps running and the
  // fuel keeps falling below 0.
  menu->SetAlpha(0.3f);
  Frames(600);
  EXPECT_EQ(menu->alpha(), 1.0f);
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
  EXPECT_FALSE(menu->sceneObject().activeSelf());
}

TEST_F(FuelControllerV2Test, WithoutSliderOrFailureScreenTheFuelStillBurns) {
  fuel->_fuelSlider.Reset();
  fuel->_failController.Reset();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  GameModel::Fuel = 0.005f;
  Frames(60);
  EXPECT_LT(GameModel::Fuel, 0.002f);
  EXPECT_FALSE(menu->sceneObject().activeSelf());
}

}  // namespace
