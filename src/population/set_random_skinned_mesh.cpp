/*
 * The random pick and SetSkinnedMesh both store Index, then hand over to Apply, which checks it
 * and changes the renderer.
 */
#include "population/set_random_skinned_mesh.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

void SetRandomSkinnedMesh::OnFirstActivated() {
  if (!setRandomOnStart) return;
  Index = engine::Random::Range(0, static_cast<int>(meshes.size()));
  Apply();
}

void SetRandomSkinnedMesh::SetSkinnedMesh(int index) {
  Index = index;
  Apply();
}

void SetRandomSkinnedMesh::Apply() {
  engine::SkinnedMeshRenderer* renderer = meshFilter.get();
  // Comes before the range check, so with no renderer even a bad index goes unlogged.
  if (renderer == nullptr) return;
  if (Index < 0 || Index >= static_cast<int>(meshes.size())) {
    engine::Log::Error("SetRandomSkinnedMesh on \"" + name() + "\" has no mesh " +
                       std::to_string(Index));
    return;
  }
  renderer->sharedMesh = meshes[static_cast<size_t>(Index)];
}
