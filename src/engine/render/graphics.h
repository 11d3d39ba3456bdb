#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

// Helpers for screen effects (PostProcess::OnRenderImage). They draw with the current
// RenderSystem.
namespace Graphics {
// Copies the colour of `source` into `destination` (stretched when the sizes differ).
void Blit(RenderTexture& source, RenderTexture& destination);
// Draws `source` through `material` (as its "_MainTex") over all of `destination`. A material
// has one pass; `pass` is accepted for symmetry with multi-pass effects and must be 0.
void Blit(RenderTexture& source, RenderTexture& destination, Material& material, int pass = 0);
// Where the next DrawScreenQuad draws.
void SetRenderTarget(RenderTexture& target);
// One textured quad in an orthographic screen projection (0 to 1 in x and y, z kept), corners in
// the order given, each with two sets of texture coordinates (set 1 may carry a vector, such as
// a view ray).
struct ScreenVertex {
  vec3 position;
  vec2 uv0;
  vec3 uv1;
};
void DrawScreenQuad(Material& material, const std::array<ScreenVertex, 4>& corners, int pass = 0);
}  // namespace Graphics

// Writes `fog` onto a material of a shader that applies the fade-to-sky fog (its "_Sky...",
// "_DistanceOffset", "_LinearGrad", "_LinearOffs" and "_Density" values and the FOG_EXP,
// FOG_EXP2 and RADIAL_DIST variants).
void SetSkyFogParameters(Material& material, const SkyFog& fog);

}  // namespace engine
