#include "fuel/fuel_controller.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"

using namespace engine;

void FuelController::OnEnabled() {
  PickupSphere::OnCollectEvent.Add(this, &FuelController::HandlePickupCollected);
  PickupItem::OnCollectEvent.Add(this, &FuelController::HandleFuelItemCollected);
  TakeOffPublisher::OnTakeOffEvent.Add(this, &FuelController::HandleTakeOff);
  RevivePermissionProvider::OnReviveGranted.Add(this, &FuelController::HandleRevive);
}

void FuelController::OnDisabled() {
  PickupSphere::OnCollectEvent.Remove(this, &FuelController::HandlePickupCollected);
  PickupItem::OnCollectEvent.Remove(this, &FuelController::HandleFuelItemCollected);
  TakeOffPublisher::OnTakeOffEvent.Remove(this, &FuelController::HandleTakeOff);
  RevivePermissionProvider::OnReviveGranted.Remove(this, &FuelController::HandleRevive);
}

void FuelController::OnFirstActivated() {
  SetFuelAmount(1.0f);
}

void FuelController::OnFrame() {
  if (_isConsuming) {
    SetFuelAmount(_fuelAmount - consumptionRate * Time::deltaTime() * 0.01f);
    if (!_lowFuelRegistered && _fuelAmount < LOW_FUEL_PERCENT) {
      _lowFuelRegistered = true;
      if (OnFuelLowEvent.HasSubscribers()) OnFuelLowEvent.Raise();
    }
  }
  // Without a listener nobody would end the level, so the tank keeps burning below zero and the
  // test repeats until one subscribes.
  if (_fuelAmount <= 0.0f && _isConsuming && OnFuelEmptyEvent.HasSubscribers()) {
    _isConsuming = false;
    OnFuelEmptyEvent.Raise();
  }
}

void FuelController::HandleTakeOff() {
  _isConsuming = true;
}

void FuelController::HandlePickupCollected(int /*index*/) {
  SetFuelAmount(_fuelAmount + pickupFuelAmount);
  if (_fuelAmount >= LOW_FUEL_PERCENT) _lowFuelRegistered = false;
}

void FuelController::HandleFuelItemCollected() {
  if (_fuelAmount < 1.0f) SetFuelAmount(1.0f);
  _lowFuelRegistered = false;
}

void FuelController::HandleRevive() {
  SetFuelAmount(reviveFuelAmount);
  _isConsuming = true;
  if (_fuelAmount > LOW_FUEL_PERCENT) _lowFuelRegistered = false;
  sceneObject().SetActive(true);
}
