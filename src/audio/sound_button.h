#pragma once

#include "engine/core/component.h"

// The sound switch: sets the listener volume that scales everything the player hears. Not stored;
// every start of the game has sound on. Lasts across scene loads.
class SoundButton : public engine::Component {
 public:
  virtual void TurnOff();
  virtual void TurnOn();
};
