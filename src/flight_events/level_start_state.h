#pragma once

#include "engine/core/component.h"

// Whether the flight has begun, for the menus below the level that behave differently before
// and after Play. The level's start controller is the one that sets it.
class LevelStartState : public engine::Component {
 public:
  // True from the first step of the start sequence on.
  bool levelStarted() const { return _levelStarted; }

 protected:
  void SetLevelStarted() { _levelStarted = true; }

 private:
  bool _levelStarted = false;
};
