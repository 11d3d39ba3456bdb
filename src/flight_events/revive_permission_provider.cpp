#include "flight_events/revive_permission_provider.h"

#include <memory>

#include "engine/core/log.h"

using namespace engine;

void RevivePermissionProvider::OnEnabled() {
  OnReviveRequested.Add<&RevivePermissionProvider::HandleReviveRequested>(this);
}

void RevivePermissionProvider::OnDisabled() {
  OnReviveRequested.Remove<&RevivePermissionProvider::HandleReviveRequested>(this);
}

void RevivePermissionProvider::RequestRevive() {
  if (OnReviveRequested.HasSubscribers()) OnReviveRequested.Raise();
}

void RevivePermissionProvider::GrantRevive() {
  if (OnReviveGranted.HasSubscribers()) OnReviveGranted.Raise();
}

void RevivePermissionProvider::HandleReviveRequested() {
  AbstractAdsProvider* provider = adsProvider.get();
  if (bypassAdsProvider || provider == nullptr) {
    StartSequence(ReviveNextFrame());
    return;
  }
  // The advertisement may end frames later, after this provider has gone with its scene: the
  // result is then dropped. A provider that reports more than once still grants one revive.
  Ref<RevivePermissionProvider> self = this;
  auto answered = std::make_shared<bool>(false);
  provider->ShowRewardedAd([self, answered](AdShowResult result) {
    if (*answered) return;
    *answered = true;
    if (RevivePermissionProvider* alive = self.get()) alive->HandleShowResult(result);
  });
}

void RevivePermissionProvider::HandleShowResult(AdShowResult result) {
  switch (result) {
    case AdShowResult::Finished:
      Log::Info("The ad was successfully shown.");
      GrantRevive();
      break;
    case AdShowResult::Skipped:
      Log::Info("The ad was skipped before reaching the end.");
      break;
    case AdShowResult::Failed:
      Log::Error("The ad failed to be shown.");
      break;
  }
}

// The grant waits for the end of the frame so that every listener of the request has heard it
// before anyone hears the grant, and the grant is never raised from inside the request.
Sequence RevivePermissionProvider::ReviveNextFrame() {
  co_await WaitEndOfFrame();
  GrantRevive();
}
