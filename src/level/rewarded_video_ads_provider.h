#pragma once

#include "flight_events/abstract_ads_provider.h"

// An ads provider backed by the engine's rewarded-video service: each request plays one video
// and reports its outcome once, when the video ends (Failed at once when none can be shown).
// Place it in the revive provider's `adsProvider` to make revives cost a watched video.
class RewardedVideoAdsProvider : public AbstractAdsProvider {
 public:
  void ShowRewardedAd(OnShowResultAction resultCallback) override;
};
