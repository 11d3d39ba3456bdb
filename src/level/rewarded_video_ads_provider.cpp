/*
 * Passes a request on to the current rewarded-video service and translates its outcome for the
 * caller.
 */
#include "level/rewarded_video_ads_provider.h"

#include <utility>

#include "engine/services/rewarded_video.h"

using engine::RewardedVideoResult;

namespace {
AdShowResult ToAdShowResult(RewardedVideoResult result) {
  switch (result) {
    case RewardedVideoResult::Finished:
      return AdShowResult::Finished;
    case RewardedVideoResult::Skipped:
      return AdShowResult::Skipped;
    case RewardedVideoResult::Failed:
      break;
  }
  // Failed and any value outside the cases above end here, so an unexpected outcome does not count
  // as a finished video.
  return AdShowResult::Failed;
}
}  // namespace

void RewardedVideoAdsProvider::ShowRewardedAd(OnShowResultAction resultCallback) {
  engine::RewardedVideoService::Current().Show(
      [callback = std::move(resultCallback)](RewardedVideoResult result) {
        // An empty callback is allowed: the outcome is then dropped.
        if (callback) callback(ToAdShowResult(result));
      });
}
