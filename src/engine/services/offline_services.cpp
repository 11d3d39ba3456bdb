/*
 * Plays the analytics, ad and rewarded-video services inside the process. Analytics and ad-network
 * calls go through RecordInto first, which notes the call and may throw, and only then touch the
 * service's state, so a refused call changes no flag. Interstitials reach the screen through
 * PresentInterstitial, while a rewarded video's result travels from Show, or from the presenter's
 * callback, into the _due queue and out through DeliverPending. OfflineServices installs its
 * members as the current services and drives that delivery from ReadInput.
 */
#include "engine/services/offline_services.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/services/configuration.h"
#include "engine/services/service_error.h"

namespace engine {
namespace {

// These words become part of the recorded lines, so changing them changes what the `calls` lists
// hold.
std::string OnOff(bool on) {
  return on ? "true" : "false";
}

// The throw leaves the calling method too, which is what skips the state change after it. For the
// service "Analytics" and the call "SetEnabled true" the error reads "Analytics refused SetEnabled
// true".
void RecordInto(std::vector<std::string>& calls, bool failing, const std::string& call,
                const char* service) {
  calls.push_back(call);
  if (failing) throw ServiceError(std::string(service) + " refused " + call);
}

// Shows an interstitial on the house-ad screen when one is installed.
void PresentInterstitial(const char* network) {
  // With no presenter nothing is drawn, although the caller has already counted the show. The
  // outcome is dropped because none of the interstitial methods reports one.
  if (AdPresenter* presenter = AdPresenter::Current()) {
    presenter->Present({AdPresenter::Kind::Interstitial, network}, [](AdPresenter::Outcome) {});
  }
}

}  // namespace

// --- analytics -------------------------------------------------------------------------------

void OfflineAnalytics::Record(const std::string& call) {
  RecordInto(calls, failing, call, "Analytics");
}
void OfflineAnalytics::SetInitializeOnStartup(bool on) {
  Record("SetInitializeOnStartup " + OnOff(on));
  initializeOnStartup = on;
}
void OfflineAnalytics::SetEnabled(bool on) {
  Record("SetEnabled " + OnOff(on));
  enabled = on;
}
void OfflineAnalytics::SetLimitUserTracking(bool on) {
  Record("SetLimitUserTracking " + OnOff(on));
  limitUserTracking = on;
}
void OfflineAnalytics::SetDeviceStatsEnabled(bool on) {
  Record("SetDeviceStatsEnabled " + OnOff(on));
  deviceStatsEnabled = on;
}

void OfflinePerformanceReporting::SetEnabled(bool on) {
  RecordInto(calls, failing, "SetEnabled " + OnOff(on), "Performance reporting");
  enabled = on;
}

// --- Nimbo -----------------------------------------------------------------------------------

void OfflineNimboAdNetwork::Record(const std::string& call) {
  RecordInto(calls, failing, call, "Nimbo ads");
}
void OfflineNimboAdNetwork::Initialize(std::string_view id, bool test) {
  Record("Initialize");
  // The id is copied, since the view need not outlive the call, and it is kept out of the recorded
  // line.
  gameId = std::string(id);
  testMode = test;
  initialized = true;
}
bool OfflineNimboAdNetwork::IsReady() {
  Record("IsReady");
  // A failing network throws from Record and gives no answer at all, so callers must handle that
  // apart from false.
  return initialized && hasFill;
}
void OfflineNimboAdNetwork::Show() {
  Record("Show");
  // A show without an ad is recorded but not counted, so `shown` can be lower than the number of
  // "Show" lines. The ad is not used up here: Show works again for as long as hasFill stays true.
  if (!initialized || !hasFill) return;
  ++shown;
  PresentInterstitial("Nimbo");
}

// --- AppLovin --------------------------------------------------------------------------------

void OfflineAppLovinNetwork::Record(const std::string& call) {
  RecordInto(calls, failing, call, "AppLovin");
}
void OfflineAppLovinNetwork::SetSdkKey(std::string_view) {
  Record("SetSdkKey");
  // Only the fact that a key was given matters, and InitializeSdk reads it.
  sdkKeySet = true;
}
void OfflineAppLovinNetwork::InitializeSdk() {
  Record("InitializeSdk");
  // Order matters: initialising before SetSdkKey leaves this false, and InitializeSdk must then be
  // called again once the key is set.
  initialized = sdkKeySet;
}
void OfflineAppLovinNetwork::PreloadInterstitial() {
  Record("PreloadInterstitial");
  // A preload that gets no ad leaves an ad preloaded earlier in place.
  if (initialized && hasFill) preloaded = true;
}
bool OfflineAppLovinNetwork::HasPreloadedInterstitial() {
  Record("HasPreloadedInterstitial");
  return preloaded;
}
void OfflineAppLovinNetwork::ShowInterstitial() {
  Record("ShowInterstitial");
  if (!preloaded) return;
  // One preload pays for one show: preload, show, show ends with `shown` at 1. The flag is cleared
  // before the presenter runs.
  preloaded = false;
  ++shown;
  PresentInterstitial("AppLovin");
}
void OfflineAppLovinNetwork::SetHasUserConsent(std::string_view value) {
  Record("SetHasUserConsent " + std::string(value));
  hasUserConsent = std::string(value);
}
void OfflineAppLovinNetwork::SetIsAgeRestrictedUser(std::string_view value) {
  Record("SetIsAgeRestrictedUser " + std::string(value));
  isAgeRestrictedUser = std::string(value);
}

// --- Chartboost ------------------------------------------------------------------------------

void OfflineChartboostNetwork::Record(const std::string& call) {
  RecordInto(calls, failing, call, "Chartboost");
}
void OfflineChartboostNetwork::Create(std::string_view, std::string_view) {
  Record("Create");
  created = true;
}
void OfflineChartboostNetwork::CacheInterstitial(std::string_view location) {
  Record("CacheInterstitial " + std::string(location));
  // Assigning re-arms a location whose ad was already shown. Without a fill the entry stays as it
  // was.
  if (created && hasFill) cached.insert_or_assign(std::string(location), true);
}
bool OfflineChartboostNetwork::HasInterstitial(std::string_view location) {
  Record("HasInterstitial " + std::string(location));
  const auto it = cached.find(location);
  // An entry remains with the value false after its ad was shown, so finding the location is not
  // enough.
  return it != cached.end() && it->second;
}
void OfflineChartboostNetwork::ShowInterstitial(std::string_view location) {
  Record("ShowInterstitial " + std::string(location));
  const auto it = cached.find(location);
  if (it == cached.end() || !it->second) return;
  // Only this location loses its ad; the others keep theirs.
  it->second = false;
  ++shown;
  PresentInterstitial("Chartboost");
}
void OfflineChartboostNetwork::SetRestrictDataCollection(bool on) {
  Record("SetRestrictDataCollection " + OnOff(on));
  restrictDataCollection = on;
}
void OfflineChartboostNetwork::SetPiDataUseConsent(PiDataUseConsent consent) {
  // The consent is recorded as its number, so renumbering the enum changes the recorded line.
  Record("SetPiDataUseConsent " + std::to_string(static_cast<int>(consent)));
  piDataUseConsent = consent;
}
void OfflineChartboostNetwork::AddDataUseConsent(GdprConsent consent) {
  Record(consent == GdprConsent::Behavioral ? "AddDataUseConsent Behavioral"
                                            : "AddDataUseConsent NonBehavioral");
  dataUseConsents.push_back(consent);
}

// --- rewarded video --------------------------------------------------------------------------

bool OfflineRewardedVideo::IsReady() {
  // Rewarded videos have no `failing` switch, so the call is noted directly and does not raise
  // ServiceError.
  calls.emplace_back("IsReady");
  return hasFill && !_playing;
}

// Does not call onResult itself: each path leads to an entry in _due, at once when nothing can be
// presented, or from the presenter's callback when a video is on screen.
void OfflineRewardedVideo::Show(OnResultAction onResult) {
  // The placement is a setting, as a real service's identifiers would be.
  const std::string placement =
      Configuration::Current().GetOr(Configuration::REWARDED_VIDEO_PLACEMENT, DEFAULT_PLACEMENT);
  calls.push_back("Show " + placement);
  // A second request during a video is queued as Failed and leaves the running one alone.
  if (!hasFill || _playing) {
    _due.push_back({std::move(onResult), RewardedVideoResult::Failed});
    return;
  }
  AdPresenter* presenter = AdPresenter::Current();
  // A presenter already busy, for example with an interstitial, also fails the request. Only a
  // missing presenter yields outcomeWithoutPresenter.
  if (presenter == nullptr || presenter->presenting()) {
    _due.push_back({std::move(onResult),
                    presenter == nullptr ? outcomeWithoutPresenter : RewardedVideoResult::Failed});
    return;
  }
  // Set before Present, so that a callback made from inside Present would still find it set and
  // clear it last.
  _playing = true;
  // The presenter calls back when the player closes the video, from its own frame update; the
  // result still waits for the next delivery so that every result arrives the same way.
  presenter->Present(
      {AdPresenter::Kind::Rewarded, "RewardedVideo"},
      [this, alive = std::weak_ptr<int>(_lifeToken),
       callback = std::move(onResult)](AdPresenter::Outcome outcome) mutable {
        // `this` may be gone by now, so the token is tested before any member is touched. In that
        // case onResult is dropped uncalled.
        if (alive.expired()) return;
        _playing = false;
        // Any outcome other than Completed counts as Skipped.
        _due.push_back({std::move(callback), outcome == AdPresenter::Outcome::Completed
                                                 ? RewardedVideoResult::Finished
                                                 : RewardedVideoResult::Skipped});
      });
}

int OfflineRewardedVideo::DeliverPending() {
  // Results queued by the callbacks themselves wait for the next delivery.
  std::deque<Pending> due;
  // The swap gives the loop a list of its own. A callback may call Show, which pushes onto _due,
  // and growing a deque while walking it would invalidate the iterators.
  due.swap(_due);
  int delivered = 0;
  for (Pending& pending : due) {
    // Noted before the callback runs, so a request with an empty onResult is still listed and
    // counted.
    results.push_back(pending.result);
    ++delivered;
    if (pending.onResult) pending.onResult(pending.result);
  }
  return delivered;
}

// --- the bundle ------------------------------------------------------------------------------

OfflineServices::OfflineServices() {
  // The slots keep plain addresses of these members, which stay valid until the destructor because
  // the bundle cannot be copied.
  AnalyticsService::SetCurrent(&analytics);
  PerformanceReporting::SetCurrent(&performanceReporting);
  NimboAdNetwork::SetCurrent(&nimbo);
  AppLovinNetwork::SetCurrent(&appLovin);
  ChartboostNetwork::SetCurrent(&chartboost);
  RewardedVideoService::SetCurrent(&rewardedVideo);
}

OfflineServices::~OfflineServices() {
  // Only what is still ours: start-up may have installed another service of some kind since.
  if (&AnalyticsService::Current() == &analytics) AnalyticsService::SetCurrent(nullptr);
  // Current gives a default object when nothing is installed, so the comparison is then false and
  // the slot is left alone.
  if (&PerformanceReporting::Current() == &performanceReporting) {
    PerformanceReporting::SetCurrent(nullptr);
  }
  if (&NimboAdNetwork::Current() == &nimbo) NimboAdNetwork::SetCurrent(nullptr);
  if (&AppLovinNetwork::Current() == &appLovin) AppLovinNetwork::SetCurrent(nullptr);
  if (&ChartboostNetwork::Current() == &chartboost) ChartboostNetwork::SetCurrent(nullptr);
  if (&RewardedVideoService::Current() == &rewardedVideo) RewardedVideoService::SetCurrent(nullptr);
}

// Reads no input; it uses this stage of the frame as the moment to deliver results.
void OfflineServices::ReadInput() {
  rewardedVideo.DeliverPending();
}

}  // namespace engine
