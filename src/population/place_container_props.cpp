/*
 * Each copy is spawned at its marker's position and rotation first and parented afterwards; unset
 * markers and failed spawns are skipped.
 */
#include "population/place_container_props.h"

void PlaceContainerProps::OnFirstActivated() {
  createdItems.assign(positions.size(), nullptr);
  for (const engine::Ref<engine::Transform>& ref : positions) {
    const engine::Transform* marker = ref.get();
    if (marker == nullptr) continue;
    engine::SceneObject* prop = engine::Spawn(prefab, marker->position(), marker->rotation());
    if (prop != nullptr) prop->transform().SetParent(&transform(), true);
  }
}
