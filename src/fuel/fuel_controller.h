#pragma once

#include "engine/core/component.h"
#include "game_state/game_actions.h"

// The full fuel controller. It keeps its own fuel (1 = a full tank), burns it from take-off on,
// adds fuel for every collected quota pickup, fills up for every fuel item, refuels on a revive,
// and raises the low and empty events. The fuel gauges read fuelAmount() every frame.
//
// Disabling it (the level is complete) stops everything: no burning, no pickups, no revives.
class FuelController : public engine::Component {
 public:
  static inline GameActions::SimpleEvent OnFuelLowEvent;
  static inline GameActions::SimpleEvent OnFuelEmptyEvent;

  // Every low-fuel comparison of the game uses this threshold.
  static constexpr float LOW_FUEL_PERCENT = 0.25f;

  // Fuel burnt per second of game time, in percent of a full tank.
  float consumptionRate = 1.0f;
  // Fuel added for each collected quota pickup; the tank has no upper limit.
  float pickupFuelAmount = 0.25f;
  // Fuel level a revive sets.
  float reviveFuelAmount = 0.5f;

  // Current fuel; not clamped: above 1 after pickups, below 0 while nothing hears the empty event.
  float fuelAmount() const { return _fuelAmount; }
  bool isConsuming() const { return _isConsuming; }

  // Starts burning, unless the tank is dry: the empty event comes once per tank.
  void HandleTakeOff();
  // `index` is the pickup kind; every kind refuels alike.
  void HandlePickupCollected(int index);
  // A collected fuel item fills the tank (an amount above full from spheres is kept).
  void HandleFuelItemCollected();
  void HandleRevive();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstActivated() override;
  void OnFrame() override;

  void SetFuelAmount(float value) { _fuelAmount = value; }

 private:
  float _fuelAmount = 1.0f;
  bool _isConsuming = false;
  bool _lowFuelRegistered = false;
};
