#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// Two triangles facing -z from four corners given top-left, top-right, bottom-right, bottom-left.
void AppendQuad(Mesh& mesh, const std::array<vec3, 4>& corners, const std::array<vec2, 4>& uv,
                const Color& color);
// Empties the arrays of a mesh rebuilt every frame.
void ClearMesh(Mesh& mesh);
// The lit white material of mesh renderers given none.
const std::shared_ptr<Material>& DefaultMeshMaterial();

}  // namespace engine
