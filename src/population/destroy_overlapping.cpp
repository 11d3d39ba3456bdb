/*
 * Leaves the decision to the rule shared with DestroyOnCollision, passing this object first and
 * the other second, and destroys the other.
 */
#include "population/destroy_overlapping.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "population/overlap_rules.h"

void DestroyOverlapping::Process(engine::Collider& other) {
  engine::SceneObject& target = other.sceneObject();
  if (IsRoadItemOrForwardWall(sceneObject(), target, tagName, destroyForwardRoadItems,
                              destroysWalls)) {
    engine::Destroy(target);
  }
}
