#pragma once

#include <functional>

namespace engine {

// The outcome of one rewarded video.
enum class RewardedVideoResult : int {
  Finished = 0,  // watched to the end: the reward is earned
  Skipped = 1,   // closed before the end
  Failed = 2,    // could not be shown (none ready, no service)
};

// The rewarded-video service behind the revive's ads provider.
//
// Show plays one video and then calls `onResult` exactly once, on the main thread: when the
// player closes the video, or at the start of a later frame. Only a service that cannot show
// anything at all (none installed) reports Failed from inside Show. A second Show while a video
// is playing fails that second request.
class RewardedVideoService {
 public:
  using OnResultAction = std::function<void(RewardedVideoResult)>;

  virtual ~RewardedVideoService() = default;

  virtual bool IsReady() = 0;
  virtual void Show(OnResultAction onResult) = 0;

  // The installed service (start-up and tests install OfflineServices). Until one is installed,
  // a service with no videos: IsReady is false and Show logs an error and reports Failed at once.
  static RewardedVideoService& Current();
  static void SetCurrent(RewardedVideoService* service);
};

}  // namespace engine
