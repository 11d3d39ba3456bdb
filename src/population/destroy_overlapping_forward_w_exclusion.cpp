/*
 * Compares the other object with the exclusion list by identity before its tag, z and distance, so
 * a listed object is spared wherever it lies.
 */
#include "population/destroy_overlapping_forward_w_exclusion.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

void DestroyOverlappingForwardWExclusion::Process(engine::Collider& other) {
  engine::SceneObject& target = other.sceneObject();
  for (const engine::Ref<engine::SceneObject>& excluded : exclusions) {
    // A null entry matches nothing, since &target is a real address.
    if (excluded.get() == &target) return;
  }
  if (!target.CompareTag(tagName)) return;
  const engine::vec3 own = transform().position();
  const engine::vec3 theirs = target.transform().position();
  if (theirs.z > own.z && glm::distance(own, theirs) < 1.0f) engine::Destroy(target);
}
