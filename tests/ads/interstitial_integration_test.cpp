/*
 * Drives InterstitialIntegration against offline ad services and checks when an ad appears, which
 * network serves it and what is logged. A test plays a level end by raising the static
 * AllowShowInterstitial flag and starting a fresh component, then reads the result from the
 * services' counters and call lists and from the captured log. The flag and the count of level
 * ends outlive the component that used them, so the fixture resets them before and after a test.
 */
#include "ads/interstitial_integration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "support/engine_fixture.h"

namespace {

using engine::Configuration;

// Compares whole entries, so "ShowInterstitial" does not match "ShowInterstitial Default". The
// checks that a call is absent must spell the entry exactly as that network records it, or they
// would pass without proving anything.
bool Called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class InterstitialTest : public test::EngineTest {
 protected:
  // The engine takes ownership of the services and the fixture keeps a reference to them. The
  // configuration is filled and made current before a component can start, because the first start
  // sets the networks up from it.
  InterstitialTest() : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())) {
    engine::SettingsStore::SetCurrent(&store);
    configuration.Set(Configuration::CHARTBOOST_APP_ID, "5f3a9c1e7b2d4a6f8e0c1b3d");
    configuration.Set(Configuration::CHARTBOOST_APP_SIGNATURE,
                      "9d4e2b7a1c8f3e6d0b5a4c9e2f7d1a8b3c6e0f4d");
    configuration.Set(Configuration::NIMBO_ADS_GAME_ID, "3817264");
    configuration.Set(Configuration::APPLOVIN_SDK_KEY, std::string(86, 'k'));
    configuration.Set(Configuration::BUILD_LABEL, "Morvane GooglePlay");
    engine::Configuration::SetCurrent(&configuration);
    InterstitialIntegration::ResetForNewRun();
  }
  // The scene goes first, while the configuration and the store are still current. Both are
  // members of this fixture and die right after this body, so the static pointers to them are
  // cleared here and do not dangle into the next test.
  ~InterstitialTest() override {
    engine.scene().DestroyAll();
    InterstitialIntegration::ResetForNewRun();
    engine::Configuration::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // One start of an interstitial object (the ad object switched on in a new scene).
  void StartComponent() {
    // Adds a further object and leaves earlier ones in place, so repeated calls act as repeated
    // scene starts. The frame runs before the caller checks results.
    Create("InterstitialIntegration").AddComponent<InterstitialIntegration>();
    Frame();
  }
  // A level ends and the next scene with an interstitial object starts.
  void Occasion() {
    // Must come before the start, because the start is what reads the flag and uses it up.
    InterstitialIntegration::AllowShowInterstitial = true;
    StartComponent();
  }
  int TotalShown() const {
    return services.nimbo.shown + services.appLovin.shown + services.chartboost.shown;
  }

  engine::SettingsStore store{":memory:"};
  Configuration configuration;
  engine::OfflineServices& services;
};

TEST_F(InterstitialTest, EveryThirdLevelEndShowsAnAdFromTheFirstReadyNetwork) {
  engine::LogCapture log;
  StartComponent();  // the first scene with ads: initialises the networks, no occasion
  EXPECT_TRUE(log.Contains("ADS inited Morvane GooglePlay"));
  EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = False"));
  EXPECT_EQ(services.nimbo.gameId, "3817264");
  EXPECT_FALSE(services.nimbo.testMode);
  EXPECT_TRUE(services.chartboost.created);
  EXPECT_TRUE(services.appLovin.initialized);
  EXPECT_EQ(InterstitialIntegration::CHARTBOOST_INTERSTITIAL_UNIT_ID, "A");

  Occasion();
  Occasion();
  // The first two level ends are counted and declined; the third one below shows the ad.
  EXPECT_EQ(log.Count("ADS Don't display Interstitial"), 2u);
  EXPECT_FALSE(InterstitialIntegration::ShowingInterstitial);
  EXPECT_EQ(TotalShown(), 0);

  Occasion();
  EXPECT_TRUE(InterstitialIntegration::ShowingInterstitial);
  // The start has used up the permission, so another ad needs new level ends.
  EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial);
  EXPECT_TRUE(log.Contains("ADS ShowInterstialGameOverSurvival"));
  EXPECT_TRUE(log.Contains("ADS hasCachedChartboost = True"));
  EXPECT_TRUE(log.Contains("ADS hasCachedApplovin = True"));
  // All three hold an ad: the Nimbo network shows, the others are only asked.
  EXPECT_EQ(services.nimbo.shown, 1);
  EXPECT_FALSE(Called(services.appLovin.calls, "ShowInterstitial"));
  EXPECT_FALSE(Called(services.chartboost.calls, "ShowInterstitial Default"));
  // Four components have started by now, yet the networks were set up once.
  EXPECT_EQ(log.Count("ADS inited Morvane GooglePlay"), 1u);

  Occasion();
  Occasion();
  // The count restarted after the ad: level ends four and five are declined too, which makes 2 + 2
  // = 4 lines and still one ad.
  EXPECT_EQ(log.Count("ADS Don't display Interstitial"), 4u);
  EXPECT_EQ(TotalShown(), 1);
}

// The cases share one run without a reset. Three level ends per case line up with the count only
// because it restarts even when no network had an ad: the third case shows nothing, and the fourth
// still gets its ad on its own third level end.
TEST_F(InterstitialTest, TheNetworksAreTriedInOrderAndAMissedAdStillRestartsTheCount) {
  struct Case {
    bool nimbo, appLovin, chartboost;
    int shownBy;  // 0 Nimbo, 1 AppLovin, 2 Chartboost, -1 none
    const char* line;
  };
  const Case cases[] = {
      {false, true, true, 1, "ADS Show Morvane GooglePlay Applovin ad!"},
      {false, false, true, 2, "ADS Show Morvane GooglePlay ChartboostAndroid!"},
      {false, false, false, -1, nullptr},
      {true, false, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    services.nimbo.hasFill = c.nimbo;
    services.appLovin.hasFill = c.appLovin;
    services.chartboost.hasFill = c.chartboost;
    services.appLovin.preloaded = false;  // ads left over from the case before
    services.chartboost.cached.clear();
    // The counters run on from case to case, so the differences are compared. With shownBy at -1
    // no index matches, and all three differences must be 0.
    const int before[] = {services.nimbo.shown, services.appLovin.shown, services.chartboost.shown};
    engine::LogCapture log;
    Occasion();
    Occasion();
    Occasion();
    const int after[] = {services.nimbo.shown, services.appLovin.shown, services.chartboost.shown};
    for (int network = 0; network < 3; ++network) {
      EXPECT_EQ(after[network] - before[network], network == c.shownBy ? 1 : 0)
          << "network " << network << " for case shown by " << c.shownBy;
    }
    if (c.line != nullptr) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    if (c.shownBy == 1) {
      // After showing, AppLovin is asked for the next ad straight away.
      EXPECT_EQ(services.appLovin.calls.back(), "PreloadInterstitial");
    }
    // The log is captured anew for each case, so exactly one of its three level ends got as far as
    // trying to show an ad.
    EXPECT_EQ(log.Count("ADS ShowInterstialGameOverSurvival"), 1u);
    if (c.shownBy == -1) {
      EXPECT_TRUE(log.Contains("ADS hasCachedChartboost = False"));
      EXPECT_TRUE(log.Contains("ADS hasCachedApplovin = False"));
    }
  }
}

TEST_F(InterstitialTest, ARunStartingAboveLevelNinetyNeverReachesTheNetworks) {
  // Set before the first start, because the level is tested when the networks would be set up. 91
  // is refused, while the next test shows that 90 is accepted.
  GameModel::SetLevel(91);
  engine::LogCapture log;
  Occasion();
  Occasion();
  Occasion();
  EXPECT_TRUE(services.nimbo.calls.empty());
  EXPECT_TRUE(services.appLovin.calls.empty());
  EXPECT_TRUE(services.chartboost.calls.empty());
  // Not even the "Don't display" line appears, so these starts stop before counting.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);  // left for a start that counts
}

TEST_F(InterstitialTest, ARunInitialisedAtNinetyKeepsShowingPastIt) {
  GameModel::SetLevel(90);
  StartComponent();
  // Once the networks are set up, a level above 90 no longer holds ads back.
  GameModel::SetLevel(95);
  Occasion();
  Occasion();
  Occasion();
  EXPECT_EQ(services.nimbo.shown, 1);
  // One plain start and three level ends make four starts with one cache request apiece, the start
  // that shows the ad included.
  EXPECT_EQ(std::count(services.chartboost.calls.begin(), services.chartboost.calls.end(),
                       "CacheInterstitial Default"),
            4);
}

TEST_F(InterstitialTest, AStartWithoutALevelEndCachesButNeverCounts) {
  engine::LogCapture log;
  for (int i = 0; i < 5; ++i) StartComponent();
  EXPECT_EQ(log.Count("ADS ReturnedFromGame = False"), 5u);
  EXPECT_EQ(log.Count("ADS Don't display Interstitial"), 0u);
  EXPECT_EQ(std::count(services.appLovin.calls.begin(), services.appLovin.calls.end(),
                       "PreloadInterstitial"),
            5);
  // Several level ends before one start count once.
  InterstitialIntegration::AllowShowInterstitial = true;
  InterstitialIntegration::AllowShowInterstitial = true;
  StartComponent();
  // This second start finds the flag already used up, so the count of declined ads stays at 1.
  StartComponent();
  EXPECT_EQ(log.Count("ADS Don't display Interstitial"), 1u);
}

TEST_F(InterstitialTest, ANetworkWithoutCredentialsStaysOffAndTheOthersStillServe) {
  Configuration partial;
  partial.Set(Configuration::CHARTBOOST_APP_ID, "5f3a9c1e7b2d4a6f8e0c1b3d");
  partial.Set(Configuration::CHARTBOOST_APP_SIGNATURE, "9d4e2b7a1c8f3e6d0b5a4c9e2f7d1a8b3c6e0f4d");
  // Swapped in before the first start, which is when the networks read their credentials.
  engine::Configuration::SetCurrent(&partial);
  engine::LogCapture log;
  Occasion();
  Occasion();
  Occasion();
  EXPECT_TRUE(log.Contains("ADS inited Morvane GooglePlay"));  // the label's default
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "ADS The Nimbo ad network has no game id; it stays off"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ADS AppLovin has no SDK key; it stays off"));
  EXPECT_FALSE(services.nimbo.initialized);
  EXPECT_FALSE(services.appLovin.initialized);
  // The third level end passes over the two networks that are off and reaches Chartboost, the last
  // in the order.
  EXPECT_EQ(services.chartboost.shown, 1);
}

TEST_F(InterstitialTest, ANetworkThatFailsIsLoggedAndTheSceneGoesOn) {
  services.nimbo.failing = true;
  engine::LogCapture log;
  Occasion();
  Occasion();
  Occasion();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ADS Nimbo ads refused IsReady"));
  // The refusal does not cost the level end its ad: the next network in the order serves it.
  EXPECT_EQ(services.appLovin.shown, 1);
}

}  // namespace
