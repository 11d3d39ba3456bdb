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

void MeshRenderer::AddLook(LookHash& look) const {
  // A mesh swapped on the filter (the map's route, as it grows) or edited in place draws
  // something else.
  const MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
  const Mesh* mesh = filter != nullptr ? filter->mesh.get() : nullptr;
  look.Add(static_cast<const void*>(mesh));
  if (mesh != nullptr) look.Add(mesh->revision());
}

}  // namespace engine
