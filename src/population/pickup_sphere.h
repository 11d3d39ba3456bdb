#pragma once

#include "engine/core/callback.h"
#include "engine/core/event.h"
#include "population/pickup_base.h"

// The quota pickup. Its PickupIndex (0, 1 or 2) names its kind; collecting it shows the kind's
// picture in the notification window, raises OnCollectEvent with the kind and plays its sound at
// volume 0.2. The progress tracker and the fuel controllers listen to the event.
class PickupSphere : public PickupBase {
 public:
  // Takes the PickupIndex of the collected sphere.
  using OnCollectAction = engine::Callback<int>;
  // Raised once per collected sphere, after its notification was shown. Subscribe when enabled,
  // unsubscribe when disabled.
  static inline engine::Event<int> OnCollectEvent;
  // Off at program start; the level start sequence switches it on and nothing switches it off
  // again, so spheres of every later level grow from the moment they exist.
  static inline bool growingEnabled = false;

  // Kind of the pickup, set on the template: index into the quota arrays and the notification
  // pictures.
  int PickupIndex = 0;

  static constexpr float COLLECT_SOUND_VOLUME = 0.2f;

 protected:
  bool GrowingEnabled() const override { return growingEnabled; }
  void Collect() override;
  void PlayCollectSound(engine::AudioSource& source) override;
};
