/*
 * Passes a regeneration request on to the generators below; each one itself skips it while the
 * level is unchanged.
 */
#include "population/obstacle_generator_root.h"

#include <vector>

#include "population/obstacles_generator.h"

void ObstacleGeneratorRoot::Init() {
  std::vector<ObstaclesGenerator*> generators;
  sceneObject().GetComponentsInChildren(generators, false);
  for (ObstaclesGenerator* generator : generators) {
    if (generator->isActiveAndEnabled()) generator->Init();
  }
}
