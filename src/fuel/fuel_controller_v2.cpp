#include "fuel/fuel_controller_v2.h"

#include "engine/core/time.h"
#include "flight_events/take_off_publisher.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"

using namespace engine;

void FuelControllerV2::OnEnabled() {
  PickupSphere::OnCollectEvent.Add<&FuelControllerV2::HandlePickupCollected>(this);
  TakeOffPublisher::OnTakeOffEvent.Add<&FuelControllerV2::HandleTakeOff>(this);
}

void FuelControllerV2::OnDisabled() {
  PickupSphere::OnCollectEvent.Remove<&FuelControllerV2::HandlePickupCollected>(this);
  TakeOffPublisher::OnTakeOffEvent.Remove<&FuelControllerV2::HandleTakeOff>(this);
}

void FuelControllerV2::OnFirstActivated() {
  // The shared fuel outlives scenes; every flight starts on a full tank.
  GameModel::Fuel = 1.0f;
  _action = &FuelControllerV2::Idle;
}

void FuelControllerV2::OnFrame() {
  (this->*_action)();
}

void FuelControllerV2::HandlePickupCollected(int /*index*/) {}

void FuelControllerV2::HandleTakeOff() {
  _action = &FuelControllerV2::Fly;
}

void FuelControllerV2::Fly() {
  GameModel::Fuel += Time::deltaTime() * -BURN_PER_SECOND;
  if (Slider* slider = fuelSlider.get()) slider->SetValue(GameModel::Fuel);
  // There is no dry state: while the tank stays dry the menu is shown again every frame, which
  // keeps it opaque and leaves time running.
  if (GameModel::Fuel < DRY_LEVEL) {
    if (LevelFailScreen* fail = failController.get()) {
      fail->SetEnabled(true);
      fail->ShowLevelFailed();
    }
  }
}
