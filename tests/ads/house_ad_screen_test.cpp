/*
 * Tests how the ad screen freezes the game, closes, reports video results and treats touches. The
 * first fixture calls the screen and services directly; the second lays the screen over a menu
 * button and injects touches. Both advance the engine by Frame and Frames, with 60 frames counted
 * as a second. Video answers are checked after a further frame, once the screen has closed or
 * gone.
 */
#include "ads/house_ad_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/services/offline_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"
namespace {

using engine::RewardedVideoResult;

// The services member is declared before the screen, so the offline services are in place when the
// screen is built. The answers collect in heard, in the order they arrive.
class HouseAdScreenTest : public test::EngineTest {
 protected:
  HouseAdScreenTest()
      : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())),
        screen(HouseAdScreen::Build(engine.scene())) {
    Frame();
  }
  // Puts the game back to normal speed in case a test ends with an ad still freezing it.
  ~HouseAdScreenTest() override { engine::Time::SetTimeScale(1.0f); }

  engine::OfflineServices& services;
  HouseAdScreen& screen;
  std::vector<RewardedVideoResult> heard;
};

TEST_F(HouseAdScreenTest, ARewardedVideoFreezesTheGameAndPaysOnlyWhenWatchedToTheEnd) {
  ASSERT_EQ(engine::AdPresenter::Current(), &screen);
  auto& video = engine::RewardedVideoService::Current();
  video.Show([this](RewardedVideoResult r) { heard.push_back(r); });
  EXPECT_TRUE(screen.presenting());
  EXPECT_TRUE(screen.panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  Frames(60);  // 1 s of real time, then the player closes it
  // Closed well before rewardedSeconds have passed, so the answer must be Skipped.
  screen.closeButton->Press();
  EXPECT_FALSE(screen.panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frame();
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Skipped});

  video.Show([this](RewardedVideoResult r) { heard.push_back(r); });
  // The video's full length in frames, plus two to allow for rounding and the closing step.
  Frames(static_cast<int>(screen.rewardedSeconds * 60) + 2);
  EXPECT_FALSE(screen.presenting());
  EXPECT_EQ(heard.back(), RewardedVideoResult::Finished);
  // Two videos and two answers: neither was answered twice.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HouseAdScreenTest, AnInterstitialClosesItselfAndCannotBeClosedAtOnce) {
  services.nimbo.Initialize("3817264", false);
  engine::NimboAdNetwork::Current().Show();
  ASSERT_TRUE(screen.presenting());
  EXPECT_EQ(screen.titleText->text, "Nimbo ad");
  // Called in the same frame as Show, so the request to close must be ignored.
  screen.Close();
  EXPECT_TRUE(screen.presenting());  // not before closableAfterSeconds
  Frames(static_cast<int>(screen.interstitialSeconds * 60) + 2);
  EXPECT_FALSE(screen.presenting());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HouseAdScreenTest, AVideoCutOffByTheScreenGoingAwayStillGetsItsAnswer) {
  engine::RewardedVideoService::Current().Show(
      [this](RewardedVideoResult r) { heard.push_back(r); });
  // Destroyed with the video still up: the screen must stop being the current presenter, and the
  // waiting callback must still hear Skipped, or its caller would wait forever.
  engine::Destroy(screen.sceneObject());
  Frame();
  Frame();
  EXPECT_EQ(engine::AdPresenter::Current(), nullptr);
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Skipped});
}

// The screen over a menu with a button, tapped by finger as a player does.
class HouseAdTapTest : public test::EngineTest {
 protected:
  HouseAdTapTest() : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())) {
    // Devices and desktop bindings are off, so the only touches are the injected ones.
    input = &engine.AddSystem(std::make_unique<engine::InputSystem>(
        engine::InputSystem::Options{.openDevices = false, .desktopBindings = false}));
    engine.AddSystem(std::make_unique<engine::UiSystem>());
    input->SetScreenSize({1280, 720});
    {
      engine::Scene::ConstructionScope scope(engine.scene());
      engine::SceneObject& canvasObject = Create("Menu");
      canvasObject.AddComponent<engine::RectTransform>();
      canvasObject.AddComponent<engine::Canvas>();
      engine::SceneObject& buttonObject = Create("Play", &canvasObject.transform());
      // Where the ad's close button comes up too: the bottom middle.
      buttonObject.AddComponent<engine::RectTransform>().Place({0.5f, 0.12f}, {0.5f, 0.12f}, {0, 0},
                                                               {300, 100});
      buttonObject.AddComponent<engine::Image>();
      play = &buttonObject.AddComponent<engine::Button>();
      play->onClick.AddListener([this] { ++plays; });
    }
    screen = &HouseAdScreen::Build(engine.scene());
    Frame();
  }
  ~HouseAdTapTest() override { engine::Time::SetTimeScale(1.0f); }

  // Down and Up each run a frame, so a tap spans two frames and a test can act while the finger is
  // still down.
  void Down() {
    input->InjectTouchDown(1, kButton);
    Frame();
  }
  void Up() {
    input->InjectTouchUp(1, kButton);
    Frame();
  }

  // 0.12 * 720 = 86.4 pixels above the bottom and halfway across: the point at which the Play
  // button is anchored.
  static constexpr engine::vec2 kButton{640.0f, 0.12f * 720.0f};  // pixels, y up
  engine::OfflineServices& services;
  engine::InputSystem* input = nullptr;
  HouseAdScreen* screen = nullptr;
  engine::Button* play = nullptr;
  int plays = 0;
  std::vector<RewardedVideoResult> heard;
};

TEST_F(HouseAdTapTest, AnAdAskedForDuringATapWaitsForItAndTheButtonGetsItsClick) {
  services.nimbo.Initialize("3817264", false);
  Down();
  engine::NimboAdNetwork::Current().Show();
  // The finger is still down: the ad counts as presenting from the request on, but is not shown
  // yet.
  Frames(3);
  EXPECT_TRUE(screen->presenting());
  EXPECT_FALSE(screen->shown()) << "not over a finger that is down";
  Up();
  EXPECT_EQ(plays, 1) << "the tap reached the button it was meant for";
  EXPECT_TRUE(screen->shown()) << "and the ad comes up after it";

  // A finger that stays down does not hold the ad back for long.
  Frames(static_cast<int>(screen->interstitialSeconds * 60) + 2);
  // The first ad must have closed by itself before the second is asked for.
  ASSERT_FALSE(screen->presenting());
  Down();
  engine::NimboAdNetwork::Current().Show();
  // This time the finger is not lifted, so the ad can come up only because the wait has run out.
  Frames(static_cast<int>(screen->holdWaitSeconds * 60) + 2);
  EXPECT_TRUE(screen->shown());
  Up();
  // Still the one click from the first half of the test.
  EXPECT_EQ(plays, 1) << "lifted over the ad: no click below it";
}

TEST_F(HouseAdTapTest, InItsFirstHalfSecondATapReachesNothingNotEvenTheClose) {
  engine::RewardedVideoService::Current().Show(
      [this](RewardedVideoResult r) { heard.push_back(r); });
  // No finger was down at the request, so the video is up at once and the guard time is running.
  ASSERT_TRUE(screen->shown());
  Down();
  Up();  // a double tap's second half, aimed at Play, lands on the close button
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(screen->shown()) << "the video is not skipped by a stray tap";
  // With the two frames of the first tap this goes just past the guard, and the same tap now has
  // to close the video.
  Frames(static_cast<int>(screen->tapGuardSeconds * 60));
  Down();
  Up();
  EXPECT_FALSE(screen->presenting()) << "after the guard the close works";
  Frame();
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Skipped});
  // Neither tap went through to the Play button underneath.
  EXPECT_EQ(plays, 0);
}

}  // namespace
