#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "flight_events/level_fail_screen.h"
#include "game_state/game_actions.h"

// The simple fuel controller: burns the game model's shared Fuel from take-off on (a full tank
// lasts 250 s), shows it on a slider, and opens the failure screen directly while the tank is dry.
// Only fuel item pickups refill it (GameModel::AddFuel); it does not hear revives.
class FuelControllerV2 : public engine::Component {
 public:
  // Declared for the failure screen to subscribe to; this controller never raises it.
  static inline GameActions::SimpleEvent OnFuelEmptyEvent;

  // Fuel burnt per second of game time while flying.
  static constexpr float BURN_PER_SECOND = 0.004f;
  // Below this the tank counts as dry.
  static constexpr float DRY_LEVEL = 0.01f;

  // Shows GameModel::Fuel; its range is set by the scene. Optional.
  engine::Ref<engine::Slider> fuelSlider;
  // The failure screen shown while the tank is dry. Optional.
  engine::Ref<LevelFailScreen> failController;

  bool flying() const { return _action == &FuelControllerV2::Fly; }

  // Does nothing: pickups refill only through the fuel item.
  void HandlePickupCollected(int index);
  void HandleTakeOff();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  void Idle() {}
  void Fly();

  // The per-frame routine: Idle until take-off, Fly from then on.
  void (FuelControllerV2::*_action)() = &FuelControllerV2::Idle;
};
