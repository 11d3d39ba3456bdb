/*
 * Turns the mesh held by the object's MeshFilter into draw list entries, one per non-null
 * material, all sharing the same matrix and sorting order.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_mesh_util.h"
#include "engine/render/render_system.h"

namespace engine {

void MeshRenderer::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  if (!_filter) _filter = GetComponent<MeshFilter>();
  MeshFilter* filter = _filter.get();
  if (filter == nullptr) return;
  Mesh* mesh = filter->mesh.get();
  if (mesh == nullptr) return;
  const mat4& model = transform().localToWorld();
  if (materials.empty()) {
    list.Add(*mesh, *DefaultMeshMaterial(), model, sortingOrder);
    return;
  }
  for (const auto& material : materials) {
    // A null slot gets no default material, so a list holding only nulls draws nothing.
    if (material) list.Add(*mesh, *material, model, sortingOrder);
  }
}

}  // namespace engine
