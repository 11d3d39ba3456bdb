/*
 * Exercises stand-alone versions of the analytics, advertising and rewarded video services, which
 * the game reaches through static Current() calls. Creating the services installs them and
 * destroying them brings the defaults back, so many tests use an inner scope to check both sides.
 * With an engine running, a video's result is delivered on a later frame, not from inside Show or
 * the presenter's callback. The last tests start the full set of game services and check what is
 * installed, and in what order things go away.
 */
#include "engine/services/offline_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/services/configuration.h"
#include "engine/services/game_services.h"
#include "engine/services/service_error.h"
#include "engine/services/settings_store.h"

namespace {

using engine::RewardedVideoResult;

// A presenter that keeps the ad on screen until the test closes it.
class FakePresenter : public engine::AdPresenter {
 public:
  // Holds one callback at a time, so a test must call Close before it lets another ad through to
  // Present.
  void Present(const Request& request, OnDoneAction onDone) override {
    requests.push_back(request);
    _done = std::move(onDone);
  }
  bool presenting() const override { return static_cast<bool>(_done); }
  void Close(Outcome outcome) {
    // The callback is taken out of the member before it runs, so presenting() is already false
    // inside it and a new ad may be presented from there. The explicit nullptr is needed because a
    // moved-from std::function may still hold something. Calling Close with no ad open would throw
    // std::bad_function_call.
    auto done = std::move(_done);
    _done = nullptr;
    done(outcome);
  }
  std::vector<Request> requests;

 private:
  OnDoneAction _done;
};

class OfflineServicesTest : public ::testing::Test {
 protected:
  // The engine owns the services and this keeps only a reference. Members are built in the order
  // they are declared, so engine must stay above services.
  OfflineServicesTest() : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())) {}
  engine::Engine engine;
  engine::OfflineServices& services;
};

TEST_F(OfflineServicesTest, InstallsEveryServiceAndRecordsSwitches) {
  // Comparing addresses shows that the static access reaches these very objects and not equal
  // copies.
  EXPECT_EQ(&engine::AnalyticsService::Current(), &services.analytics);
  EXPECT_EQ(&engine::ChartboostNetwork::Current(), &services.chartboost);
  EXPECT_EQ(&engine::RewardedVideoService::Current(), &services.rewardedVideo);

  engine::AnalyticsService::Current().SetEnabled(true);
  engine::AnalyticsService::Current().SetLimitUserTracking(true);
  engine::ChartboostNetwork::Current().SetPiDataUseConsent(
      engine::ChartboostNetwork::PiDataUseConsent::NoBehavioral);
  EXPECT_TRUE(services.analytics.enabled);
  EXPECT_TRUE(services.analytics.limitUserTracking);
  EXPECT_EQ(services.analytics.calls,
            (std::vector<std::string>{"SetEnabled true", "SetLimitUserTracking true"}));
  // The consent is recorded by its numeric value, 0 for NoBehavioral.
  EXPECT_EQ(services.chartboost.calls, std::vector<std::string>{"SetPiDataUseConsent 0"});

  // With failing set, a call throws ServiceError, which lets tests see how callers cope with a
  // broken service.
  services.analytics.failing = true;
  EXPECT_THROW(engine::AnalyticsService::Current().SetEnabled(false), engine::ServiceError);
}

TEST_F(OfflineServicesTest, AnInterstitialIsReadyOnlyAfterInitialisingAndCachingAndGoesWhenShown) {
  auto& chartboost = engine::ChartboostNetwork::Current();
  const char* where = engine::ChartboostNetwork::DEFAULT_LOCATION;
  chartboost.CacheInterstitial(where);
  EXPECT_FALSE(chartboost.HasInterstitial(where));  // no client created yet
  chartboost.Create("5f3a9c1e7b2d4a6f8e0c1b3d", "9d8ea9c1936a3db8f350eee46e327a10f12ceb6e");
  // The request made before Create left nothing ready, so caching is asked for again.
  chartboost.CacheInterstitial(where);
  EXPECT_TRUE(chartboost.HasInterstitial(where));

  FakePresenter presenter;
  engine::AdPresenter::SetCurrent(&presenter);
  chartboost.ShowInterstitial(where);
  // The current presenter is a plain pointer to a local object, so it must be cleared before that
  // object goes out of scope.
  engine::AdPresenter::SetCurrent(nullptr);
  // Showing uses up the cached ad; another one has to be cached before the next show.
  EXPECT_FALSE(chartboost.HasInterstitial(where));
  EXPECT_EQ(services.chartboost.shown, 1);
  ASSERT_EQ(presenter.requests.size(), 1u);
  EXPECT_EQ(presenter.requests[0].network, "Chartboost");
  // Searches for just the first six characters of the id, so that even a shortened id in the
  // recorded calls would be found.
  for (const std::string& call : services.chartboost.calls) {
    EXPECT_EQ(call.find("5f3a9c"), std::string::npos) << call;
  }

  auto& appLovin = engine::AppLovinNetwork::Current();
  // Preloading before the key is set and the SDK initialised leaves nothing ready.
  appLovin.PreloadInterstitial();
  EXPECT_FALSE(appLovin.HasPreloadedInterstitial());
  appLovin.SetSdkKey(std::string(86, 'k'));
  appLovin.InitializeSdk();
  // With hasFill off there is no ad to hand out, so even a correctly initialised network stays
  // empty.
  services.appLovin.hasFill = false;
  appLovin.PreloadInterstitial();
  EXPECT_FALSE(appLovin.HasPreloadedInterstitial());
  services.appLovin.hasFill = true;
  appLovin.PreloadInterstitial();
  EXPECT_TRUE(appLovin.HasPreloadedInterstitial());
}

TEST_F(OfflineServicesTest, ARewardedVideoReportsOnceOnALaterFrame) {
  std::vector<RewardedVideoResult> heard;
  auto& video = engine::RewardedVideoService::Current();
  ASSERT_TRUE(video.IsReady());
  // No presenter is set here, so the video counts as watched to the end on the next frame.
  video.Show([&](RewardedVideoResult r) { heard.push_back(r); });
  EXPECT_TRUE(heard.empty());  // never from inside Show
  engine.Frame(1.0 / 60);
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Finished});
  engine.RunFrames(3);
  EXPECT_EQ(heard.size(), 1u);

  services.rewardedVideo.hasFill = false;
  video.Show([&](RewardedVideoResult r) { heard.push_back(r); });
  engine.Frame(1.0 / 60);
  // The previous entry was Finished, so finding Failed at the back proves that a new result
  // arrived.
  EXPECT_EQ(heard.back(), RewardedVideoResult::Failed);

  // The placement name comes from the current configuration, and "rewardedVideo" is used when none
  // is set, as in the first two shows.
  engine::Configuration configuration;
  configuration.Set(engine::Configuration::REWARDED_VIDEO_PLACEMENT, "reviveVideo");
  engine::Configuration::SetCurrent(&configuration);
  video.Show([](RewardedVideoResult) {});
  engine::Configuration::SetCurrent(nullptr);
  EXPECT_EQ(services.rewardedVideo.calls,
            (std::vector<std::string>{"IsReady", "Show rewardedVideo", "Show rewardedVideo",
                                      "Show reviveVideo"}));
}

TEST_F(OfflineServicesTest, OnTheHouseAdScreenThePlayerDecidesTheOutcome) {
  FakePresenter presenter;
  engine::AdPresenter::SetCurrent(&presenter);
  std::vector<RewardedVideoResult> heard;
  auto& video = engine::RewardedVideoService::Current();
  video.Show([&](RewardedVideoResult r) { heard.push_back(r); });
  // A second request while the first plays fails on its own; the first is still on screen.
  video.Show([&](RewardedVideoResult r) { heard.push_back(r); });
  engine.RunFrames(5);
  // Five frames deliver only the second request's failure; the first request waits for the
  // presenter to close.
  EXPECT_EQ(heard, std::vector<RewardedVideoResult>{RewardedVideoResult::Failed});
  presenter.Close(engine::AdPresenter::Outcome::ClosedEarly);
  // Closing only notes the outcome, and the callback has to wait for the next frame.
  EXPECT_EQ(heard.size(), 1u);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(heard.back(), RewardedVideoResult::Skipped);

  video.Show([&](RewardedVideoResult r) { heard.push_back(r); });
  presenter.Close(engine::AdPresenter::Outcome::Completed);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(heard.back(), RewardedVideoResult::Finished);
  // Three requests and three results, in the order Failed, Skipped, Finished.
  EXPECT_EQ(heard.size(), 3u);
  engine::AdPresenter::SetCurrent(nullptr);
}

TEST(ServiceDefaults, WithoutStartUpTheServicesAreOfflineAndRewardedVideosFail) {
  // A dynamic_cast of a pointer gives null when the type differs, so this checks the kind of the
  // default service.
  EXPECT_NE(dynamic_cast<engine::OfflineAnalytics*>(&engine::AnalyticsService::Current()), nullptr);
  EXPECT_FALSE(engine::RewardedVideoService::Current().IsReady());
  int failed = 0;
  engine::RewardedVideoService::Current().Show([&](RewardedVideoResult r) {
    if (r == RewardedVideoResult::Failed) ++failed;
  });
  // There is no engine here to run a later frame, so the failure has to arrive before Show
  // returns.
  EXPECT_EQ(failed, 1);
  {
    engine::OfflineServices services;
    EXPECT_EQ(&engine::AnalyticsService::Current(), &services.analytics);
  }
  EXPECT_NE(dynamic_cast<engine::OfflineAnalytics*>(&engine::AnalyticsService::Current()), nullptr);
}

}  // namespace

namespace {

TEST(OfflineRewardedVideo, APresenterThatOutlivesTheServiceDoesNotCallIntoIt) {
  FakePresenter presenter;
  engine::AdPresenter::SetCurrent(&presenter);
  bool heard = false;
  {
    engine::OfflineServices services;
    engine::RewardedVideoService::Current().Show([&](RewardedVideoResult) { heard = true; });
    ASSERT_TRUE(presenter.presenting());
  }
  // The service is gone by now while the presenter still holds its callback, so the callback must
  // notice this and do nothing.
  presenter.Close(engine::AdPresenter::Outcome::Completed);
  EXPECT_FALSE(heard);
  engine::AdPresenter::SetCurrent(nullptr);
}

}  // namespace

namespace {

TEST(GameServices, StartUpInstallsTheConfigurationTheShellAndTheOfflineServices) {
  engine::Engine engine;
  engine::SettingsStore store(":memory:");
  {
    // The data folder does not exist, so the values checked below come from the shipped file
    // alone.
    engine::GameServices services(engine, std::filesystem::temp_directory_path() / "no-such-dir",
                                  /*desktop=*/false, &store);
    EXPECT_EQ(engine::SettingsStore::Current(), &store);
    EXPECT_EQ(&engine::Configuration::Current(), &services.configuration);
    EXPECT_TRUE(services.configuration.Has(engine::Configuration::NIMBO_ADS_GAME_ID));
    EXPECT_NE(dynamic_cast<engine::RecordingShell*>(&engine::ApplicationShell::Current()), nullptr);
    EXPECT_EQ(&engine::AnalyticsService::Current(), &services.offline.analytics);
    EXPECT_EQ(engine.GetSystem<engine::OfflineServices>(), &services.offline);
  }
  // After the scope ends, the current configuration no longer has the shipped values and no store
  // is installed.
  EXPECT_FALSE(engine::Configuration::Current().Has(engine::Configuration::NIMBO_ADS_GAME_ID));
  EXPECT_EQ(engine::SettingsStore::Current(), nullptr);
}

// The scene's objects go while the services are still installed: a last write on the way out
// reaches the store.
TEST(GameServices, TheSceneIsDestroyedBeforeTheServicesGo) {
  class WritesOnDestroy : public engine::Component {
   protected:
    void OnDestroyed() override {
      // If the store had been uninstalled first, this write would be skipped and the read at the
      // end would give 0.
      if (engine::SettingsStore* settings = engine::SettingsStore::Current()) {
        settings->SetInt("LAST", 1);
      }
    }
  };
  engine::Engine engine;
  engine::SettingsStore store(":memory:");
  {
    engine::GameServices services(engine, std::filesystem::temp_directory_path() / "no-such-dir",
                                  /*desktop=*/false, &store);
    engine.scene().CreateObject("Saver").AddComponent<WritesOnDestroy>();
    engine.Frame(1.0 / 60.0);
  }
  EXPECT_EQ(store.GetInt("LAST", 0), 1);
  // The engine is still alive here, so it was the end of GameServices that emptied the scene.
  EXPECT_TRUE(engine.scene().objects().empty());
}

}  // namespace
