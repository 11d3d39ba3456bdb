#pragma once

#include "engine/core/component.h"

// The failure screen as the fuel gauges see it: something that can be told to show itself. The
// level's failure controller is the one the game uses.
class LevelFailScreen : public engine::Component {
 public:
  // Shows the failure menu at once, opaque, without stopping time.
  virtual void ShowLevelFailed() = 0;
};
