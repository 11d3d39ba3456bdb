#pragma once

#include "engine/core/component.h"

// Behind a restart control (failure menu and elsewhere): reloads the active scene at time scale 1.
class RestartLevelButton : public engine::Component {
 public:
  virtual void Restart();
};
