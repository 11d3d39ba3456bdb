/*
 * The random pick and SetMaterial both store Index and leave the rest to Apply, the one place that
 * checks it.
 */
#include "population/set_random_material.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

void SetRandomMaterial::OnFirstActivated() {
  if (!setRandomOnStart) return;
  Index = engine::Random::Range(0, static_cast<int>(materialsToSet.size()));
  Apply();
}

void SetRandomMaterial::SetMaterial(int index) {
  Index = index;
  Apply();
}

void SetRandomMaterial::Apply() {
  // With an empty list no index passes, so a random pick from nothing is also reported here.
  if (Index < 0 || Index >= static_cast<int>(materialsToSet.size())) {
    engine::Log::Error("SetRandomMaterial on \"" + name() + "\" has no material " +
                       std::to_string(Index));
    return;
  }
  const std::shared_ptr<engine::Material>& material = materialsToSet[static_cast<size_t>(Index)];
  // An empty slot leaves the renderers as they are.
  if (!material) return;
  for (const engine::Ref<engine::Renderer>& ref : meshRenderers) {
    if (engine::Renderer* renderer = ref.get()) renderer->SetSharedMaterial(material);
  }
}
