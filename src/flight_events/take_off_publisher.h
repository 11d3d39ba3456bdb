#pragma once

#include "engine/core/component.h"
#include "game_state/game_actions.h"

// Raises the take-off event when the airplane it sits on leaves the take-off platform after
// having stood on it for more than MIN_LANDING_DURATION. All times are game time.
// A reset that puts the airplane back at its start (a crash, leaving the level's area) makes its
// next departure from the platform a take-off however short the stand: the engine still runs
// and the airplane is off again within a second, and what starts with a take-off (the trails the
// reset switched off) must start again.
class TakeOffPublisher : public engine::Component {
 public:
  static inline GameActions::SimpleEvent OnTakeOffEvent;

  static constexpr float MIN_LANDING_DURATION = 1.0f;
  static constexpr float MIN_TIME_BETWEEN_LANDINGS = 10.0f;

  // Game time of the recorded touch-down on the platform; -1 before the first one.
  float collisionEnterTime() const { return _collisionEnterTime; }

  // The airplane was put back at its start: its next departure from the platform is a take-off.
  void Reset() override;

 protected:
  void OnCollisionBegin(const engine::Collision& collision) override;
  void OnCollisionEnd(const engine::Collision& collision) override;

 private:
  float _collisionEnterTime = -1.0f;
  bool _putBack = false;
};
