#include "audio/sfx_controller.h"

#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"

void SfxController::OnEnabled() {
  if (!audioSource) {
    SetEnabled(false);
    return;
  }
  FuelController::OnFuelLowEvent.Add(this, &SfxController::HandleFuelLow);
  FuelController::OnFuelEmptyEvent.Add(this, &SfxController::HandleFuelEmpty);
  RevivePermissionProvider::OnReviveGranted.Add(this, &SfxController::HandleRevive);
  _subscribed = true;
}

void SfxController::OnDisabled() {
  if (!_subscribed) return;
  FuelController::OnFuelLowEvent.Remove(this, &SfxController::HandleFuelLow);
  FuelController::OnFuelEmptyEvent.Remove(this, &SfxController::HandleFuelEmpty);
  RevivePermissionProvider::OnReviveGranted.Remove(this, &SfxController::HandleRevive);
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
