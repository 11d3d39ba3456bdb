#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "flight_events/abstract_ads_provider.h"
#include "game_state/game_actions.h"

// Brokers between the revive request (the failure menu's revive control calls RequestRevive)
// and the revive grant. With the bypass on, or no ads provider set, every request is granted at
// the end of the frame in which it was made, after the request event has reached all its
// listeners. Otherwise the ads provider shows a rewarded advertisement and only one watched to
// the end is granted. What a revive does is up to the grant's listeners.
class RevivePermissionProvider : public engine::Component {
 public:
  static inline GameActions::SimpleEvent OnReviveRequested;
  static inline GameActions::SimpleEvent OnReviveGranted;

  // Grant every request without an advertisement.
  bool bypassAdsProvider = false;
  // Shows the rewarded advertisement; may be unset, which grants at once.
  engine::Ref<AbstractAdsProvider> adsProvider;

  // Raises OnReviveRequested if it has subscribers.
  virtual void RequestRevive();
  // Raises OnReviveGranted if it has subscribers.
  virtual void GrantRevive();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

  virtual void HandleReviveRequested();
  // The result callback handed to the ads provider.
  void HandleShowResult(AdShowResult result);

 private:
  engine::Sequence ReviveNextFrame();
};
