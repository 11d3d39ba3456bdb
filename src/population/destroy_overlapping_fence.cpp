/*
 * Goes by the tag alone, with no test of position or distance.
 */
#include "population/destroy_overlapping_fence.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

void DestroyOverlappingFence::Process(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Fence")) engine::Destroy(other.sceneObject());
}
