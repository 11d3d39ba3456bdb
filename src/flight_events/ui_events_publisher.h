#pragma once

#include "engine/core/component.h"
#include "game_state/game_actions.h"

// Raises the play event: when Play is pressed on the flight scene's start menu (the button is
// wired to PublishPlay), or at once when the level plays on start.
class UIEventsPublisher : public engine::Component {
 public:
  static inline GameActions::SimpleEvent OnPlayEvent;

  // Raises OnPlayEvent if it has subscribers.
  virtual void PublishPlay();
};
