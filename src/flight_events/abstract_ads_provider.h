#pragma once

#include <functional>

#include "engine/core/component.h"

// The outcome of one rewarded advertisement.
enum class AdShowResult : int {
  Finished = 0,  // watched to the end
  Skipped = 1,   // the player skipped it before the end
  Failed = 2,    // it could not be shown
};

// A component that shows rewarded advertisements. ShowRewardedAd shows one and then calls
// `resultCallback` exactly once with its outcome, on the main thread (possibly frames later).
// The base shows nothing and never calls back.
class AbstractAdsProvider : public engine::Component {
 public:
  using OnShowResultAction = std::function<void(AdShowResult)>;

  virtual void ShowRewardedAd(OnShowResultAction resultCallback);
};
