#pragma once

#include "engine/core/callback.h"
#include "engine/core/event.h"
#include "population/pickup_base.h"
#include "population/pickup_item_types.h"

// A typed pickup. A Fuel item fills the game model's tank (the simple fuel controller's) and
// raises OnCollectEvent, through which the full fuel controller fills its own; every item shows
// the fuel picture in the notification window and plays its sound at the source's own volume.
class PickupItem : public PickupBase {
 public:
  using OnCollectAction = engine::Callback<>;
  // Raised when a Fuel item is collected, after the game model's tank was filled.
  static inline engine::Event<> OnCollectEvent;
  // Nothing switches it on, so item pickups never grow.
  static inline bool growingEnabled = false;

  PickupItemTypes ItemType = PickupItemTypes::None;

 protected:
  bool GrowingEnabled() const override { return growingEnabled; }
  void Collect() override;
  void PlayCollectSound(engine::AudioSource& source) override;
};
