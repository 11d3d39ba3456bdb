#pragma once

#include "engine/core/component.h"

// Ends a completed flight level: saves one more completed level and loads the world map, or
// (for testing a level over and over) reloads the flight scene without saving anything.
class LevelCompleteController : public engine::Component {
 public:
  static constexpr const char* MAP_SCENE = "Map";

  // Reload the flight scene instead of advancing to the map; the stored level stays.
  bool restartCurrentScene = false;

  virtual void HandleLevelComplete();
};
