#include "ads/house_ad_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/services/offline_services.h"
#include "support/engine_fixture.h"

namespace {

using engine::RewardedVideoResult;

class HouseAdScreenTest : public test::EngineTest {
 protected:
  HouseAdScreenTest()
      : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())),
        screen(HouseAdScreen::Build(engine.scene())) {
    Frame();
  }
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
  screen.closeButton->Press();
  EXPECT_FALSE(screen.panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frame();
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Skipped});

  video.Show([this](RewardedVideoResult r) { heard.push_back(r); });
  Frames(static_cast<int>(screen.rewardedSeconds * 60) + 2);
  EXPECT_FALSE(screen.presenting());
  EXPECT_EQ(heard.back(), RewardedVideoResult::Finished);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HouseAdScreenTest, AnInterstitialClosesItselfAndCannotBeClosedAtOnce) {
  services.nimbo.Initialize("3817264", false);
  engine::NimboAdNetwork::Current().Show();
  ASSERT_TRUE(screen.presenting());
  EXPECT_EQ(screen.titleText->text, "Nimbo ad");
  screen.Close();
  EXPECT_TRUE(screen.presenting());  // not before closableAfterSeconds
  Frames(static_cast<int>(screen.interstitialSeconds * 60) + 2);
  EXPECT_FALSE(screen.presenting());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HouseAdScreenTest, AVideoCutOffByTheScreenGoingAwayStillGetsItsAnswer) {
  engine::RewardedVideoService::Current().Show(
      [this](RewardedVideoResult r) { heard.push_back(r); });
  engine::Destroy(screen.sceneObject());
  Frame();
  Frame();
  EXPECT_EQ(engine::AdPresenter::Current(), nullptr);
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Skipped});
}

}  // namespace
