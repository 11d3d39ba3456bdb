#include "fuel/fuel_controller.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"

using namespace engine;

void FuelController::OnEnabled() {
  PickupSphere::OnCollectEvent.Add<&FuelController::HandlePickupCollected>(this);
  PickupItem::OnCollectEvent.Add<&FuelController::HandleFuelItemCollected>(this);
  TakeOffPublisher::OnTakeOffEvent.Add<&FuelController::HandleTakeOff>(this);
  RevivePermissionProvider::OnReviveGranted.Add<&FuelController::HandleRevive>(this);
}

void FuelController::OnDisabled() {
  PickupSphere::OnCollectEvent.Remove<&FuelController::HandlePickupCollected>(this);
  PickupItem::OnCollectEvent.Remove<&FuelController::HandleFuelItemCollected>(this);
  TakeOffPublisher::OnTakeOffEvent.Remove<&FuelController::HandleTakeOff>(this);
  RevivePermissionProvider::OnReviveGranted.Remove<&FuelController::HandleRevive>(this);
}

void FuelController::OnFirstActivated() {
  SetFuelAmount(1.0f);
}

void FuelController::OnFrame() {
  if (_isConsuming) {
    // The rate is in percent, hence the 0.01: at rate 1 a 0.02 s frame takes 0.0002, and a full
    // tank lasts 100 s.
    SetFuelAmount(_fuelAmount - consumptionRate * Time::deltaTime() * 0.01f);
    if (!_lowFuelRegistered && _fuelAmount < LOW_FUEL_PERCENT) {
      _lowFuelRegistered = true;
      if (OnFuelLowEvent.HasSubscribers()) OnFuelLowEvent.Raise();
    }
  }
  // Without a listener nobody would end the level, so the tank keeps burning below zero and the
  // test repeats until one subscribes.
  if (_fuelAmount <= 0.0f && _isConsuming && OnFuelEmptyEvent.HasSubscribers()) {
    // Cleared before the event goes out, so that a listener that leads to HandleRevive during the
    // call does not have its restart undone afterwards.
    _isConsuming = false;
    OnFuelEmptyEvent.Raise();
  }
}

void FuelController::HandleTakeOff() {
  // A dry tank stays dry: a plane put back on the runway after the empty event and bouncing off
  // it would otherwise burn again and raise the empty event for the same tank once more.
  if (_fuelAmount > 0.0f) _isConsuming = true;
}

void FuelController::HandlePickupCollected(int /*index*/) {
  SetFuelAmount(_fuelAmount + pickupFuelAmount);
  // The low event is re-armed only once the level is back at the threshold: from -0.1 a pickup of
  // 0.25 gives 0.15, and no second event follows.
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
