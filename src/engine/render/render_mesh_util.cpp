/*
 * Builds quads as unindexed triangles, empties meshes for refilling and shares one default
 * material.
 */
#include "engine/render/render_mesh_util.h"

namespace engine {

void AppendQuad(Mesh& mesh, const std::array<vec3, 4>& p, const std::array<vec2, 4>& uv,
                const Color& color) {
  // Corners 0 and 2 are used twice, so each quad adds six vertices, no indices, and the four
  // arrays grow in step.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (const int i : order) {
    mesh.positions.push_back(p[static_cast<size_t>(i)]);
    mesh.normals.emplace_back(0.0f, 0.0f, -1.0f);
    mesh.colors.push_back(color);
    mesh.uvs.push_back(uv[static_cast<size_t>(i)]);
  }
}

void ClearMesh(Mesh& mesh) {
  mesh.positions.clear();
  mesh.normals.clear();
  mesh.colors.clear();
  mesh.uvs.clear();
  mesh.indices.clear();
  mesh.MarkChanged();
}

const std::shared_ptr<Material>& DefaultMeshMaterial() {
  // Created on the first call and shared from then on: a change to it shows on every mesh drawn
  // with it.
  static const std::shared_ptr<Material> material = Material::Lit();
  return material;
}

}  // namespace engine
