// Before the player has accepted the privacy policy nothing reaches an ad network or analytics
// in any scene: the only calls they get are the ones that withhold consent.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/interstitial_integration.h"
#include "engine/core/time.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/game_systems.h"
#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "privacy/privacy_policy.h"
#include "scenes/scene_catalog.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// A first run: a fresh store, credentials for every network, and every scene the command line
// can open.
class ConsentTest : public test::EngineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ConsentTest() : services(engine.AddSystem(std::make_unique<OfflineServices>())) {
    SettingsStore::SetCurrent(&store);
    ApplicationShell::SetCurrent(&shell);
    EXPECT_TRUE(configuration.Set(Configuration::NIMBO_ADS_GAME_ID, "3817264"));
    EXPECT_TRUE(
        configuration.Set(Configuration::APPLOVIN_SDK_KEY,
                          "Xq7-mR2pLk9vT4wZbN8cYh3JdF6sGa1eKu5oWi0rQx-VnM7tBy2zHc4lPj8gDf3kSa6"
                          "wEq1uIo9rTy5nLb-AmZ"));
    EXPECT_TRUE(configuration.Set(Configuration::CHARTBOOST_APP_ID, "5f3a9c1e7b2d4a6f8e0c1b3d"));
    EXPECT_TRUE(configuration.Set(Configuration::CHARTBOOST_APP_SIGNATURE,
                                  "9d4e2b7a1c8f3e6d0b5a4c9e2f7d1a8b3c6e0f4d"));
    Configuration::SetCurrent(&configuration);
    InterstitialIntegration::ResetForNewRun();
    VirtualInput::Reset();
    RegisterScenes(engine);
  }
  ~ConsentTest() override {
    engine.scene().DestroyAll();
    InterstitialIntegration::ResetForNewRun();
    VirtualInput::Reset();
    Time::SetTimeScale(1.0f);
    Configuration::SetCurrent(nullptr);
    ApplicationShell::SetCurrent(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }

  // Calls not in `withholding`.
  static std::vector<std::string> Others(const std::vector<std::string>& calls,
                                         const std::set<std::string>& withholding) {
    std::vector<std::string> others;
    for (const std::string& call : calls) {
      if (!withholding.contains(call)) others.push_back(call);
    }
    return others;
  }

  SettingsStore store{":memory:"};
  RecordingShell shell;
  Configuration configuration;
  OfflineServices& services;
  GameSystems systems{engine, {.desktopBindings = false}};
};

TEST_P(ConsentTest, NothingReachesTheAdNetworksOrAnalyticsBeforeConsent) {
  ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
  Frames(600);  // ten seconds of a player reading the policy
  EXPECT_EQ(Others(services.nimbo.calls, {}), std::vector<std::string>{});
  EXPECT_EQ(Others(services.chartboost.calls, {}), std::vector<std::string>{});
  EXPECT_EQ(
      Others(services.appLovin.calls, {"SetHasUserConsent false", "SetIsAgeRestrictedUser true"}),
      std::vector<std::string>{});
  EXPECT_EQ(Others(services.analytics.calls,
                   {"SetInitializeOnStartup false", "SetEnabled false", "SetLimitUserTracking true",
                    "SetDeviceStatsEnabled false"}),
            std::vector<std::string>{});
  EXPECT_EQ(Others(services.performanceReporting.calls, {"SetEnabled false"}),
            std::vector<std::string>{});
  EXPECT_EQ(Others(services.rewardedVideo.calls, {}), std::vector<std::string>{});
}

// Once the policy was accepted, on this run or an earlier one, the flight starts the ads as the
// menu does.
class AcceptedConsentTest : public ConsentTest {};

TEST_P(AcceptedConsentTest, SwitchesTheAdsOn) {
  store.SetInt(PrivacyPolicy::AGREED_START_POLICY, 1);
  ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
  Frames(2);
  EXPECT_TRUE(services.nimbo.initialized);
  EXPECT_TRUE(services.appLovin.initialized);
  EXPECT_TRUE(services.chartboost.created);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "no policy over the scene";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ConsentTest,
                         ::testing::Values("Privacy", "MainMenu", "Map", "Gameplay1", "RenderDemo",
                                           "UIDemo"));

INSTANTIATE_TEST_SUITE_P(ScenesWithAds, AcceptedConsentTest,
                         ::testing::Values("MainMenu", "Gameplay1"));

}  // namespace
