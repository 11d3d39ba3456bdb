/*
 * Checks how a flight ends when the fuel-empty event is raised, and how a granted revive takes
 * that end back. Load builds the scene afresh, then each test drives the controller through static
 * events or a direct call and steps frames, following it through the time scale, the menu and the
 * bloom. A test that changes withBloom or showMenu does so before Load, because the scene builder
 * reads both flags while it runs.
 */
#include "level/level_fail_controller.h"

#include <gtest/gtest.h>

#include "ads/interstitial_integration.h"
#include "engine/components/bloom_effect.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// A flight scene reduced to the failure screen: a camera with bloom, the hidden failure menu and
// the controller. Registered as a scene so that a restart can reload it.
class LevelFailControllerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // The flag is static and keeps its value between tests. Clearing it here means that a later
    // true comes from the failure itself.
    InterstitialIntegration::AllowShowInterstitial = false;
    engine.RegisterScene("Gameplay1", [this](Scene& scene) {
      if (withBloom) {
        auto& bloom = scene.CreateObject("Camera").AddComponent<BloomEffect>();
        bloom.intensity = 0.5f;
        bloom.threshold = 0.8f;
      }
      SceneObject& menuObject = scene.CreateObject("LevelFailMenu");
      menuObject.AddComponent<CanvasGroup>();
      menuObject.SetActive(false);
      auto& fail = scene.CreateObject("LevelFail").AddComponent<LevelFailController>();
      fail.levelFailMenu = menuObject.GetComponent<CanvasGroup>();
      fail.showLevelFailMenu = showMenu;
    });
  }

  // Looks the objects up after the load, since each load builds new ones. bloom is usable only
  // when withBloom was set.
  void Load() {
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
    fail = FindFirst<LevelFailController>();
    menu = fail->levelFailMenu.get();
    bloom = FindFirst<BloomEffect>();
    Frame();
  }

  static void RunDry() { FuelController::OnFuelEmptyEvent.Raise(); }
  bool MenuShown() const { return menu->sceneObject().activeSelf(); }
  // Frames until time has stopped (at most `limit`).
  int FramesUntilTimeStops(int limit = 600) {
    int frames = 0;
    while (Time::timeScale() > 0.0f && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }

  bool withBloom = true;
  bool showMenu = true;
  LevelFailController* fail = nullptr;
  CanvasGroup* menu = nullptr;
  BloomEffect* bloom = nullptr;
};

TEST_F(LevelFailControllerTest,
       AfterAGraceSecondTimeRunsDownBehindTheMenuInAboutOneAndAHalfSeconds) {
  Load();
  RunDry();
  EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);

  Frames(59);  // the grace second: the flight goes on, no menu
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(MenuShown());

  Frames(2);
  ASSERT_TRUE(MenuShown());
  EXPECT_LT(menu->alpha(), 0.2f);
  const float fadeStart = Time::realTime();
  float lastAlpha = menu->alpha();
  // Measured in real time, because the time scale is the very thing being run down. The 5 second
  // limit ends the loop if time never stops.
  while (Time::timeScale() > 0.0f && Time::realTime() - fadeStart < 5.0f) {
    Frame();
    EXPECT_GE(menu->alpha(), lastAlpha);
    lastAlpha = menu->alpha();
  }
  // An exponential decay at a rate of 1.5 per second is down to a tenth after ln(10) / 1.5 = 2.303
  // / 1.5, about 1.54 s or 92 frames.
  EXPECT_NEAR(Time::realTime() - fadeStart, std::log(10.0f) / 1.5f, 0.05f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(menu->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedStep(), 0.02f);
  EXPECT_GT(bloom->intensity, 1.9f);
  EXPECT_LT(bloom->threshold, 0.35f);
}

TEST_F(LevelFailControllerTest, AReviveHidesTheMenuRestartsTimeAndFadesTheBloomBack) {
  Load();
  RunDry();
  FramesUntilTimeStops();
  const float bloomedThreshold = bloom->threshold;

  RevivePermissionProvider::OnReviveGranted.Raise();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(MenuShown());

  // The threshold sinks towards 0 during the fade, then jumps back to its default.
  float lowest = bloomedThreshold;
  int frames = 0;
  // The exact comparison ends the loop only once the default itself is back, not a value close to
  // it; 300 frames is the limit.
  while (bloom->threshold != 0.8f && frames < 300) {
    lowest = std::min(lowest, bloom->threshold);
    Frame();
    ++frames;
  }
  EXPECT_LT(lowest, bloomedThreshold * 0.5f);
  EXPECT_NEAR(frames / 60.0f, 0.8f, 0.1f);
  EXPECT_EQ(bloom->intensity, 0.5f);
  EXPECT_EQ(bloom->threshold, 0.8f);
}

TEST_F(LevelFailControllerTest, AReviveGrantedDuringTheFadeIsNotUndoneByIt) {
  Load();
  RunDry();
  Frames(70);  // into the fade
  ASSERT_GT(Time::timeScale(), 0.0f);
  ASSERT_LT(Time::timeScale(), 1.0f);

  RevivePermissionProvider::OnReviveGranted.Raise();
  // Three seconds outlast the fade of about 1.5 s, so a fade that had kept running would have
  // stopped time by now.
  Frames(180);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedStep(), 0.02f);
  EXPECT_FALSE(MenuShown());
}

// The simple fuel controller calls this on every frame while its tank is dry.
TEST_F(LevelFailControllerTest, ShowLevelFailedShowsTheMenuOpaqueWithoutStoppingTime) {
  Load();
  fail->ShowLevelFailed();
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(menu->alpha(), 1.0f);
  // Lowering the alpha by hand shows that a repeated call sets it again, even with the menu
  // already up.
  menu->SetAlpha(0.3f);
  fail->ShowLevelFailed();
  EXPECT_EQ(menu->alpha(), 1.0f);
  Frames(60);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelFailControllerTest, WithoutBloomTimeStopsAtOnceAfterTheGraceSecond) {
  withBloom = false;
  Load();
  menu->SetAlpha(0.4f);
  RunDry();
  const int frames = FramesUntilTimeStops();
  // 60 frames of grace and one more to stop time; a fade would add about 92.
  EXPECT_NEAR(frames, 61, 1);
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(menu->alpha(), 0.4f);  // shown as it is, without a fade

  // The revive fade has nothing to do.
  RevivePermissionProvider::OnReviveGranted.Raise();
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelFailControllerTest, WithoutTheMenuAFailureReloadsTheLevelAtNormalSpeed) {
  showMenu = false;
  Load();
  const uint64_t loads = engine.sceneLoadCount();
  // A speed other than 1 is set first, so that the check below proves the restart restored it.
  Time::SetTimeScale(0.5f);
  RunDry();
  Frame();
  EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);
}

}  // namespace
