#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"

// Fills the air with obstacles: `delayTime` after a request it spawns `Count` copies, each of a
// random template of `obstaclesPrefabs`, at random whole-number world coordinates in the cube
// of half-size `Radius` centred on the world origin (not on the generator), as its children. A
// request generates only when the stored level differs from the one last generated for, so the
// first request in a freshly loaded scene always does.
class ObstaclesGenerator : public engine::Component {
 public:
  int Count = 60;
  int Radius = 60;
  std::vector<engine::Template> obstaclesPrefabs;
  float delayTime = 0.01f;  // seconds of game time between the request and the generation
  // For the designer; the generation does not read them.
  bool translateRandomY = false;
  bool random90Degree = false;

  // Requests a generation for the stored level; runs when first activated and from
  // ObstacleGeneratorRoot::Init.
  void Init();

  // The stored level last generated for; -1 before the first generation was requested.
  int currentLevel() const { return _currentLevel; }

 protected:
  void OnFirstActivated() override;

 private:
  // Replaces the previous obstacles (destroyed at the end of the frame) with new ones at once.
  void CreateNewObstacles();

  int _currentLevel = -1;
};
