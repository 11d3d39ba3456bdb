#pragma once

#include <functional>
#include <string>

namespace engine {

// Puts an advertisement on screen for the offline ad services: the game's house-ad screen
// implements it, so that the ad flow can be seen without any network. The services work without
// one (they then only record what they were asked).
class AdPresenter {
 public:
  enum class Kind { Interstitial, Rewarded };
  enum class Outcome {
    Completed,    // shown to the end (a rewarded video earns its reward)
    ClosedEarly,  // the player closed it before the end
  };
  struct Request {
    Kind kind = Kind::Interstitial;
    std::string network;  // "Nimbo", "AppLovin", "Chartboost" or "RewardedVideo"
  };
  using OnDoneAction = std::function<void(Outcome)>;

  virtual ~AdPresenter() = default;

  // Shows the ad and calls `onDone` once when it is closed, from a later frame. A presenter
  // that already shows an ad turns the newcomer away at once: ClosedEarly from inside Present.
  virtual void Present(const Request& request, OnDoneAction onDone) = 0;
  virtual bool presenting() const = 0;

  // The presenter on screen, or nullptr. The house-ad screen installs itself while enabled.
  static AdPresenter* Current();
  static void SetCurrent(AdPresenter* presenter);
};

}  // namespace engine
