#include "population/place_container_props.h"

void PlaceContainerProps::OnFirstActivated() {
  _createdItems.assign(_positions.size(), nullptr);
  for (const engine::Ref<engine::Transform>& ref : _positions) {
    const engine::Transform* marker = ref.get();
    if (marker == nullptr) continue;
    engine::SceneObject* prop = engine::Spawn(_prefab, marker->position(), marker->rotation());
    if (prop != nullptr) prop->transform().SetParent(&transform(), true);
  }
}
