#pragma once

#include "engine/core/callback.h"
#include "engine/core/event.h"
#include "population/pickup_base.h"
#include "population/pickup_item_types.h"

// A typed pickup. A Fuel item fills the game model's tank; every item shows the fuel picture in
// the notification window and plays its sound at the source's own volume. It raises no event.
class PickupItem : public PickupBase {
 public:
  using OnCollectAction = engine::Callback<>;
  // Declared for symmetry with PickupSphere; nothing raises it.
  static inline engine::Event<> OnCollectEvent;
  // Nothing switches it on, so item pickups never grow.
  static inline bool growingEnabled = false;

  PickupItemTypes ItemType = PickupItemTypes::None;

 protected:
  bool GrowingEnabled() const override { return growingEnabled; }
  void Collect() override;
  void PlayCollectSound(engine::AudioSource& source) override;
};
