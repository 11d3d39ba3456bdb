/*
 * Moves its own object, not the tagged one it meets, by a step along its own axes.
 */
#include "population/move_overlapping.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

void MoveOverlapping::Process(engine::Collider& other) {
  if (!other.sceneObject().CompareTag(tagName)) return;
  const float x = transform().position().y < 300.0f ? 300.0f : -300.0f;
  transform().Translate({x, 200.0f, 0.0f}, engine::Space::Self);
}
