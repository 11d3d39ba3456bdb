#include "population/pickup_item.h"

#include "engine/audio/audio_source.h"
#include "game_state/game_model.h"
#include "population/notification_ui.h"

void PickupItem::Collect() {
  if (ItemType == PickupItemTypes::Fuel) {
    GameModel::AddFuel();
    // Whichever tank the scene's fuel controller keeps is the one the gauge shows.
    if (OnCollectEvent.HasSubscribers()) OnCollectEvent.Raise();
  }
  // Every item shows the fuel picture, whatever its type.
  if (NotificationUI* ui = NotificationUI::Instance.get()) ui->ShowNotificationFuel();
}

void PickupItem::PlayCollectSound(engine::AudioSource& source) {
  source.Play();
}
