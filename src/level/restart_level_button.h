#pragma once

#include "engine/core/component.h"

// Behind a restart control (failure menu and elsewhere): reloads the active scene at time scale 1.
class RestartLevelButton : public engine::Component {
 public:
  virtual void Restart();

  // What every restart does before it asks for the reload: ends the failure fade and the closing
  // run-down of the scene (each would otherwise write its own time scale and physics step at the
  // end of this frame, after the restart's) and sets time back to normal speed.
  static void PrepareRestart();
};
