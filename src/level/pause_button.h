#pragma once

#include "engine/core/component.h"

// Behind the on-screen pause button: pauses through the scene's pause controller.
class PauseButton : public engine::Component {
 public:
  // The button pauses only while this is true.
  bool active = true;

  virtual void OnClick();
};
