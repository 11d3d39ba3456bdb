#pragma once

#include <string>

#include "engine/core/component.h"

// Loads the scene named `sceneName` at the end of the frame; bound to a button's click. An
// unknown name is logged by the engine and the current scene stays.
class LoadSceneButton : public engine::Component {
 public:
  std::string sceneName;

  virtual void OnClick();
};
