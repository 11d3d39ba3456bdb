#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/template.h"

namespace engine {
class SceneObject;
}

// The controller of a flock: the settings every member reads on every frame, and the common
// heading (its forward axis) and centre (its position) the members steer towards. It does
// nothing on its own; members are placed in the scene with their master set, or made by Spawn.
class BoidMaster : public engine::Component {
 public:
  engine::Template boidPrefab;       // member template; carries a BoidUnit
  int spawnCount = 10;               // for the designer; nothing reads it
  float spawnRadius = 100.0f;        // Spawn() places members in a ball of this radius
  float neighborDistance = 10.0f;    // members' neighbour search radius; separation is 0 beyond it
  float speed = 10.0f;               // mean forward speed, world units per second
  float speedVariation = 1.0f;       // speed jitters within speed * (1 -/+ speedVariation)
  float rotationCoefficient = 5.0f;  // rate of the heading's exponential smoothing, per second
  uint32_t searchLayer = 0;  // layer mask of the neighbour search; include the members' layer

  // Spawns a member at a random point of the ball of spawnRadius around the controller.
  engine::SceneObject* Spawn();
  // Spawns a member at `position`, turned a quarter of the way from the controller's rotation
  // towards a random one, under the controller's parent (if any).
  engine::SceneObject* Spawn(const engine::vec3& position);
};
