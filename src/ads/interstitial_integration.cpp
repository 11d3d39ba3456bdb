/*
 * Decides, when the component is first activated, whether an interstitial is due and which network
 * shows it. The first start at a permitted level reads the credentials and sets the networks up;
 * later starts go straight to caching and, if a level has ended, to the occasion counter. Flags,
 * counter and credentials are static, so they carry over from one component instance to the next.
 * Calls into the networks go through two guards that turn a service error into a log line.
 */
#include "ads/interstitial_integration.h"

#include "engine/core/log.h"
#include "engine/services/ad_networks.h"
#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/service_error.h"
#include "game_state/game_model.h"

namespace {

using engine::ChartboostNetwork;
using engine::Log;

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

// A network that refuses a call must not take the scene down with it: the failure is the
// network's, and the ad flow goes on without that network.
template <class F>
void Guarded(F&& call) {
  // Catches ServiceError alone; an exception of another type still reaches the caller.
  try {
    call();
  } catch (const engine::ServiceError& error) {
    Log::Error(std::string("ADS ") + error.what());
  }
}

template <class F>
bool GuardedQuery(F&& query) {
  // A query that fails counts as "no ad ready", so the choice moves on to the next network.
  try {
    return query();
  } catch (const engine::ServiceError& error) {
    Log::Error(std::string("ADS ") + error.what());
    return false;
  }
}

}  // namespace

void InterstitialIntegration::OnFirstActivated() {
  if (!_inited) {
    // Checked at each start until the networks are set up, and not after: a run initialised at
    // level 90 keeps its ads at 91. Returning here also leaves AllowShowInterstitial as it was.
    if (GameModel::Level() > MAX_LEVEL_FOR_ADS) return;
    InitNetworks();
  }
  CacheInterstitialChartboost();
  Guarded([] { engine::AppLovinNetwork::Current().PreloadInterstitial(); });
  Log::Info(std::string("ADS ReturnedFromGame = ") + TrueFalse(AllowShowInterstitial));
  if (AllowShowInterstitial) {
    ShowInterstial();
    // ShowInterstial clears the flag itself only when the count is reached. Without this line an
    // occasion skipped by the count would be counted again at the next start.
    AllowShowInterstitial = false;
  }
}

void InterstitialIntegration::InitNetworks() {
  const engine::Configuration& configuration = engine::Configuration::Current();
  using C = engine::Configuration;
  CHARTBOOST_INTERSTITIAL_UNIT_ID =
      std::string(1, 'A');  // (not = "A": GCC 12 warns falsely of overlap)
  CHARTBOOST_APP_ID = configuration.GetOr(C::CHARTBOOST_APP_ID, "");
  CHARTBOOST_APP_SIGNATURE = configuration.GetOr(C::CHARTBOOST_APP_SIGNATURE, "");
  NIMBO_ADS_ID = configuration.GetOr(C::NIMBO_ADS_GAME_ID, "");
  NAME = configuration.GetOr(C::BUILD_LABEL, DEFAULT_NAME);
  APPLOVIN_APP_ID = configuration.GetOr(C::APPLOVIN_SDK_KEY, "");

  // A network without its credentials (absent, or rejected by the configuration) is not set up:
  // it then never has an ad, and the others are tried as usual.
  if (NIMBO_ADS_ID.empty()) {
    Log::Warning("ADS The Nimbo ad network has no game id; it stays off");
  } else {
    Guarded([] { engine::NimboAdNetwork::Current().Initialize(NIMBO_ADS_ID, false); });
  }
  if (CHARTBOOST_APP_ID.empty() || CHARTBOOST_APP_SIGNATURE.empty()) {
    Log::Warning("ADS Chartboost has no application id or signature; it stays off");
  } else {
    Guarded(
        [] { ChartboostNetwork::Current().Create(CHARTBOOST_APP_ID, CHARTBOOST_APP_SIGNATURE); });
  }
  // Set even if a network above was left off or failed, so setup is not tried again until
  // ResetForNewRun.
  _inited = true;
  if (APPLOVIN_APP_ID.empty()) {
    Log::Warning("ADS AppLovin has no SDK key; it stays off");
  } else {
    // Both calls share one guard: if setting the key fails, the SDK is not initialised without it.
    Guarded([] {
      auto& appLovin = engine::AppLovinNetwork::Current();
      appLovin.SetSdkKey(APPLOVIN_APP_ID);
      appLovin.InitializeSdk();
    });
  }
  Log::Info("ADS inited " + NAME);
}

void InterstitialIntegration::ShowInterstial() {
  _adCounter += 1;
  // With 3 occasions per ad the counter goes 1 (skip), 2 (skip), 3 (show) and back to 0. The third
  // occasion is used up even if no network has an ad.
  if (_adCounter < OCCASIONS_PER_AD) {
    Log::Info("ADS Don't display Interstitial");
    ShowingInterstitial = false;
    return;
  }
  _adCounter = 0;
  ShowingInterstitial = true;
  AllowShowInterstitial = false;
  Log::Info("ADS ShowInterstialGameOverSurvival");

  // Chartboost and AppLovin are both asked before the choice, so that the log reports them
  // whichever network wins.
  const bool cb = GuardedQuery([] {
    return ChartboostNetwork::Current().HasInterstitial(ChartboostNetwork::DEFAULT_LOCATION);
  });
  Log::Info(std::string("ADS hasCachedChartboost = ") + TrueFalse(cb));
  const bool al =
      GuardedQuery([] { return engine::AppLovinNetwork::Current().HasPreloadedInterstitial(); });
  Log::Info(std::string("ADS hasCachedApplovin = ") + TrueFalse(al));

  // The order of the branches is the order of preference. A network that reports an ad but then
  // fails to show it is not replaced by the next one.
  if (GuardedQuery([] { return engine::NimboAdNetwork::Current().IsReady(); })) {
    Guarded([] { engine::NimboAdNetwork::Current().Show(); });
  } else if (al) {
    ShowApplovinAds();
  } else if (cb) {
    ShowAdChartboost();
  }
}

void InterstitialIntegration::ShowApplovinAds() {
  Log::Info("ADS Show " + NAME + " Applovin ad!");
  Guarded([] {
    auto& appLovin = engine::AppLovinNetwork::Current();
    appLovin.ShowInterstitial();
    // Asks for the next ad straight away; skipped if the show call fails.
    appLovin.PreloadInterstitial();
  });
}

void InterstitialIntegration::ShowAdChartboost() {
  Log::Info("ADS Show " + NAME + " ChartboostAndroid!");
  Guarded(
      [] { ChartboostNetwork::Current().ShowInterstitial(ChartboostNetwork::DEFAULT_LOCATION); });
}

void InterstitialIntegration::CacheInterstitialChartboost() {
  Guarded(
      [] { ChartboostNetwork::Current().CacheInterstitial(ChartboostNetwork::DEFAULT_LOCATION); });
}

// Bypasses the occasion counter and does not ask first whether an ad is cached.
void InterstitialIntegration::ShowInterstitialChartboost1() {
  ShowAdChartboost();
}

void InterstitialIntegration::ShowMoreGames() {
  (void)engine::ApplicationShell::Current().InternetReachable();
}

bool InterstitialIntegration::AdDateReached() {
  const engine::LocalDate today = engine::ApplicationShell::Current().Today();
  return today.year > 2020 || today.month > 5;
}

void InterstitialIntegration::ResetForNewRun() {
  AllowShowInterstitial = false;
  ShowingInterstitial = false;
  // Makes the next start check the level and read the configuration again.
  _inited = false;
  _adCounter = 0;
  _adCounterGameStart = 0;
  CHARTBOOST_INTERSTITIAL_UNIT_ID.clear();
  CHARTBOOST_APP_ID.clear();
  CHARTBOOST_APP_SIGNATURE.clear();
  NIMBO_ADS_ID.clear();
  APPLOVIN_APP_ID.clear();
  NAME.clear();
}
