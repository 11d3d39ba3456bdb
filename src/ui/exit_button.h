#pragma once

#include "engine/core/component.h"

// Quits the game; bound to a button's click.
class ExitButton : public engine::Component {
 public:
  virtual void Activate();
};
