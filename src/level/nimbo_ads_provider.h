#pragma once

#include "flight_events/abstract_ads_provider.h"

// The game's placeholder ads provider: it has no rewarded-video service behind it, so a request
// shows nothing and its callback is never called. With it in the revive provider (and the bypass
// off) a revive is never granted.
class NimboAdsProvider : public AbstractAdsProvider {
 public:
  void ShowRewardedAd(OnShowResultAction resultCallback) override;
};
