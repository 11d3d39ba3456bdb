/*
 * Supplies the steps PickupBase::OnTriggerBegin runs once per sphere: Collect first, then
 * PlayCollectSound if an audio source was found.
 */
#include "population/pickup_sphere.h"

#include "engine/audio/audio_source.h"
#include "population/notification_ui.h"

void PickupSphere::Collect() {
  if (NotificationUI* ui = NotificationUI::Instance.get())
    ui->ShowNotificationCollected(PickupIndex);
  if (OnCollectEvent.HasSubscribers()) OnCollectEvent.Raise(PickupIndex);
}

void PickupSphere::PlayCollectSound(engine::AudioSource& source) {
  source.SetVolume(COLLECT_SOUND_VOLUME);
  source.Play();
}
