/*
 * Turns fuel and revive events into one-shot sounds. Enabling adds the three handlers and
 * disabling removes them; each handler hands its own clip to PlayOnce, which does nothing when the
 * source is gone or the clip is unset.
 */
#include "audio/sfx_controller.h"

#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"

void SfxController::OnEnabled() {
  if (!audioSource) {
    // `_subscribed` is still false on this path, so OnDisabled returns early and removes no
    // handler that was never added.
    SetEnabled(false);
    return;
  }
  FuelController::OnFuelLowEvent.Add<&SfxController::HandleFuelLow>(this);
  FuelController::OnFuelEmptyEvent.Add<&SfxController::HandleFuelEmpty>(this);
  RevivePermissionProvider::OnReviveGranted.Add<&SfxController::HandleRevive>(this);
  _subscribed = true;
}

void SfxController::OnDisabled() {
  if (!_subscribed) return;
  FuelController::OnFuelLowEvent.Remove<&SfxController::HandleFuelLow>(this);
  FuelController::OnFuelEmptyEvent.Remove<&SfxController::HandleFuelEmpty>(this);
  RevivePermissionProvider::OnReviveGranted.Remove<&SfxController::HandleRevive>(this);
  _subscribed = false;
}

void SfxController::HandleFuelLow() {
  PlayOnce(lowFuelSound);
}
void SfxController::HandleFuelEmpty() {
  PlayOnce(levelFailSound);
}
void SfxController::HandleRevive() {
  PlayOnce(userRevivedSound);
}

void SfxController::PlayOnce(const engine::AudioClipPtr& clip) {
  engine::AudioSource* source = audioSource.get();
  if (source != nullptr && clip) source->PlayOnce(clip);
}
