#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/services/ad_networks.h"
#include "engine/services/ad_presenter.h"
#include "engine/services/analytics.h"
#include "engine/services/rewarded_video.h"

namespace engine {

// Offline implementations of the outside services. Nothing leaves the machine: each one keeps
// the state it was switched to and records every call as a line ("SetEnabled true",
// "Show", ...) in `calls`, so that tests can check both. Setting `failing` makes every call
// throw ServiceError after recording it, to test the callers' failure handling.
//
// Ads are "shown" on the installed AdPresenter (the game's house-ad screen) when there is one;
// without one a show is only recorded.

class OfflineAnalytics : public AnalyticsService {
 public:
  void SetInitializeOnStartup(bool on) override;
  void SetEnabled(bool on) override;
  void SetLimitUserTracking(bool on) override;
  void SetDeviceStatsEnabled(bool on) override;

  bool initializeOnStartup = false;
  bool enabled = false;
  bool limitUserTracking = false;
  bool deviceStatsEnabled = false;
  std::vector<std::string> calls;
  bool failing = false;

 private:
  void Record(const std::string& call);
};

class OfflinePerformanceReporting : public PerformanceReporting {
 public:
  void SetEnabled(bool on) override;

  bool enabled = false;
  std::vector<std::string> calls;
  bool failing = false;
};

class OfflineNimboAdNetwork : public NimboAdNetwork {
 public:
  void Initialize(std::string_view gameId, bool testMode) override;
  bool IsReady() override;
  void Show() override;

  // Whether an initialised network has an ad ready (a fill).
  bool hasFill = true;
  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  int shown = 0;
  std::vector<std::string> calls;
  bool failing = false;

 private:
  void Record(const std::string& call);
};

class OfflineAppLovinNetwork : public AppLovinNetwork {
 public:
  void SetSdkKey(std::string_view sdkKey) override;
  void InitializeSdk() override;
  void PreloadInterstitial() override;
  bool HasPreloadedInterstitial() override;
  void ShowInterstitial() override;
  void SetHasUserConsent(std::string_view value) override;
  void SetIsAgeRestrictedUser(std::string_view value) override;

  // Whether a preload of an initialised network gets an ad.
  bool hasFill = true;
  bool sdkKeySet = false;
  bool initialized = false;
  bool preloaded = false;
  int shown = 0;
  std::string hasUserConsent;  // as last set ("true"/"false"), empty before
  std::string isAgeRestrictedUser;
  std::vector<std::string> calls;  // the SDK key is recorded as "SetSdkKey", never its value
  bool failing = false;

 private:
  void Record(const std::string& call);
};

class OfflineChartboostNetwork : public ChartboostNetwork {
 public:
  void Create(std::string_view appId, std::string_view appSignature) override;
  void CacheInterstitial(std::string_view location) override;
  bool HasInterstitial(std::string_view location) override;
  void ShowInterstitial(std::string_view location) override;
  void SetRestrictDataCollection(bool on) override;
  void SetPiDataUseConsent(PiDataUseConsent consent) override;
  void AddDataUseConsent(GdprConsent consent) override;

  // Whether a cache request of a created client gets an ad.
  bool hasFill = true;
  bool created = false;
  std::map<std::string, bool, std::less<>> cached;  // location -> holds an ad
  int shown = 0;
  bool restrictDataCollection = false;
  PiDataUseConsent piDataUseConsent = PiDataUseConsent::Unknown;
  std::vector<GdprConsent> dataUseConsents;  // every consent added, in order
  std::vector<std::string> calls;  // credentials are recorded as "Create", never their values
  bool failing = false;

 private:
  void Record(const std::string& call);
};

// Rewarded videos from the house-ad screen: with a presenter, the video is that screen and its
// outcome is the player's (closed early = Skipped); without one, the video "plays" at once and
// `outcomeWithoutPresenter` is reported at the start of the next frame. Results are delivered by
// DeliverPending, which OfflineServices calls at the start of every frame.
class OfflineRewardedVideo : public RewardedVideoService {
 public:
  bool IsReady() override;
  void Show(OnResultAction onResult) override;

  // Delivers the results that are due; returns how many.
  int DeliverPending();

  // The placement shown when the configuration names none.
  static constexpr const char* DEFAULT_PLACEMENT = "rewardedVideo";

  bool hasFill = true;
  RewardedVideoResult outcomeWithoutPresenter = RewardedVideoResult::Finished;
  std::vector<std::string> calls;
  std::vector<RewardedVideoResult> results;  // every result delivered, in order

 private:
  struct Pending {
    OnResultAction onResult;
    RewardedVideoResult result;
  };
  std::deque<Pending> _due;
  bool _playing = false;
  // Expires with this service, so that a presenter outliving it does not call into it.
  std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

// All the offline services in one engine system: constructing it installs each as the current
// service of its kind, destroying it puts the defaults back. At the start of every frame it
// delivers the rewarded-video results that are due.
//
// Start-up:  engine.AddSystem(std::make_unique<engine::OfflineServices>());
// Tests:     the same, then inspect services.analytics, services.chartboost, ...
class OfflineServices : public EngineSystem {
 public:
  OfflineServices();
  ~OfflineServices() override;
  OfflineServices(const OfflineServices&) = delete;
  OfflineServices& operator=(const OfflineServices&) = delete;

  void ReadInput() override;

  OfflineAnalytics analytics;
  OfflinePerformanceReporting performanceReporting;
  OfflineNimboAdNetwork nimbo;
  OfflineAppLovinNetwork appLovin;
  OfflineChartboostNetwork chartboost;
  OfflineRewardedVideo rewardedVideo;
};

}  // namespace engine
