/*
 * Asks the shared overlap rule with its own object first and the other second, on entry and again
 * while the overlap lasts.
 */
#include "population/destroy_on_collision.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "population/overlap_rules.h"

void DestroyOnCollision::Process(engine::Collider& other) {
  if (IsRoadItemOrForwardWall(sceneObject(), other.sceneObject(), tagName, destroyForwardRoadItems,
                              destroysWalls)) {
    engine::Destroy(sceneObject());
  }
}
