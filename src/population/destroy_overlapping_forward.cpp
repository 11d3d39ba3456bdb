/*
 * Filters overlapping objects by tag, then by z, then by pivot distance, and destroys those that
 * remain.
 */
#include "population/destroy_overlapping_forward.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

void DestroyOverlappingForward::Process(engine::Collider& other) {
  engine::SceneObject& target = other.sceneObject();
  if (!target.CompareTag(tagName)) return;
  const engine::vec3 own = transform().position();
  const engine::vec3 theirs = target.transform().position();
  // An equal z counts as not ahead.
  if (!(theirs.z > own.z)) return;
  if (glm::distance(own, theirs) < minDistToDestroy || !useMinDist) engine::Destroy(target);
}
