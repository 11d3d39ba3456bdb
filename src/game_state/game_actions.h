#pragma once

#include "engine/core/callback.h"
#include "engine/core/event.h"

// Scopes the callback type of the game's events that carry no data.
class GameActions {
 public:
  // A callback with no parameters and no result.
  using SimpleAction = engine::Callback<>;
  // A static multicast list of SimpleAction, with the event rules of engine::Event.
  using SimpleEvent = engine::Event<>;
};
