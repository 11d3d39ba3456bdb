#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_mesh_util.h"
#include "engine/render/render_system.h"

namespace engine {

void SkinnedMeshRenderer::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  if (!sharedMesh) return;
  const mat4& model = transform().localToWorld();
  if (materials.empty()) {
    list.Add(*sharedMesh, *DefaultMeshMaterial(), model, sortingOrder);
    return;
  }
  for (const auto& material : materials) {
    // Null slots are skipped; a list of nulls draws nothing.
    if (material) list.Add(*sharedMesh, *material, model, sortingOrder);
  }
}

void SkinnedMeshRenderer::AddLook(LookHash& look) const {
  look.Add(static_cast<const void*>(sharedMesh.get()));
  if (sharedMesh) look.Add(sharedMesh->revision());
}

}  // namespace engine
