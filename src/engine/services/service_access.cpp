// The current service of each kind and the defaults used until start-up installs others. The
// defaults are the offline services: they record what they are asked and reach nothing.
#include "engine/core/log.h"
#include "engine/services/ad_networks.h"
#include "engine/services/ad_presenter.h"
#include "engine/services/analytics.h"
#include "engine/services/app_shell.h"
#include "engine/services/offline_services.h"
#include "engine/services/rewarded_video.h"

namespace engine {
namespace {

// A service with no videos at all, for a program that installed none.
class NoRewardedVideo : public RewardedVideoService {
 public:
  bool IsReady() override { return false; }
  // The error is logged even when there is no callback to tell.
  void Show(OnResultAction onResult) override {
    Log::Error("No rewarded-video service is installed");
    if (onResult) onResult(RewardedVideoResult::Failed);
  }
};

// Holds the installed service of one kind. Each pair of types makes its own Slot with its own
// `current`, so installing one kind does not affect another.
template <class Interface, class Default>
struct Slot {
  // The choice is made on each call, so a reference fetched earlier does not follow a later
  // SetCurrent.
  static Interface& Get() { return current != nullptr ? *current : DefaultInstance(); }
  static Interface& DefaultInstance() {
    // Built on first use and kept until the program ends. What it recorded is therefore still
    // there when the slot falls back to it again.
    static Default instance;
    return instance;
  }
  // Not owned: whoever installs a service must clear the slot before that service is destroyed.
  static inline Interface* current = nullptr;
};

using AnalyticsSlot = Slot<AnalyticsService, OfflineAnalytics>;
using PerformanceSlot = Slot<PerformanceReporting, OfflinePerformanceReporting>;
using NimboSlot = Slot<NimboAdNetwork, OfflineNimboAdNetwork>;
using AppLovinSlot = Slot<AppLovinNetwork, OfflineAppLovinNetwork>;
using ChartboostSlot = Slot<ChartboostNetwork, OfflineChartboostNetwork>;
using RewardedSlot = Slot<RewardedVideoService, NoRewardedVideo>;
using ShellSlot = Slot<ApplicationShell, RecordingShell>;

// Presenters have no default object, so this may be null and callers have to test it.
AdPresenter* gPresenter = nullptr;

}  // namespace

AnalyticsService& AnalyticsService::Current() {
  return AnalyticsSlot::Get();
}
void AnalyticsService::SetCurrent(AnalyticsService* service) {
  // Null puts the default back, and the same holds for the other slots below.
  AnalyticsSlot::current = service;
}

PerformanceReporting& PerformanceReporting::Current() {
  return PerformanceSlot::Get();
}
void PerformanceReporting::SetCurrent(PerformanceReporting* service) {
  PerformanceSlot::current = service;
}

NimboAdNetwork& NimboAdNetwork::Current() {
  return NimboSlot::Get();
}
void NimboAdNetwork::SetCurrent(NimboAdNetwork* network) {
  NimboSlot::current = network;
}

AppLovinNetwork& AppLovinNetwork::Current() {
  return AppLovinSlot::Get();
}
void AppLovinNetwork::SetCurrent(AppLovinNetwork* network) {
  AppLovinSlot::current = network;
}

ChartboostNetwork& ChartboostNetwork::Current() {
  return ChartboostSlot::Get();
}
void ChartboostNetwork::SetCurrent(ChartboostNetwork* network) {
  ChartboostSlot::current = network;
}

RewardedVideoService& RewardedVideoService::Current() {
  // The default here is NoRewardedVideo, which fails every request, and not the offline service
  // that can play one.
  return RewardedSlot::Get();
}
void RewardedVideoService::SetCurrent(RewardedVideoService* service) {
  RewardedSlot::current = service;
}

ApplicationShell& ApplicationShell::Current() {
  // Until a shell is installed, calls reach a RecordingShell.
  return ShellSlot::Get();
}
void ApplicationShell::SetCurrent(ApplicationShell* shell) {
  ShellSlot::current = shell;
}

AdPresenter* AdPresenter::Current() {
  return gPresenter;
}
void AdPresenter::SetCurrent(AdPresenter* presenter) {
  gPresenter = presenter;
}

}  // namespace engine
