/*
 * Turns the scene's fog settings and sky material into one SkyFog description and offers two
 * routes to the picture. DescribeSkyFog hands it to the renderer with the corner rays, while
 * OnRenderImage loads it into the effect's own material and draws a full-screen quad. Both go
 * through Describe, so they share the sky test and the same numbers.
 */
#include "population/fade_to_skybox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

using engine::vec3;

bool FadeToSkybox::CheckSkybox() {
  const std::shared_ptr<engine::Material>& sky = engine::RenderSettings::skybox;
  return sky && sky->HasTexture("_Tex");
}

// Can be called repeatedly: it returns at once when the material exists, and a shader that is not
// found leaves it null, so a later call tries again. A fogShader assigned after the material is
// built is not picked up.
void FadeToSkybox::Setup() {
  if (_fogMaterial) return;
  if (!fogShader) fogShader = engine::Shader::Find("Hidden/FadeToSkybox");
  if (fogShader) _fogMaterial = std::make_shared<engine::Material>(fogShader);
}

std::array<vec3, 4> FadeToSkybox::FrustumCornerRays(const engine::Camera& camera) {
  const float n = camera.nearClipPlane;
  const float f = camera.farClipPlane;
  // Tangent of half the vertical field of view, in radians: 60 degrees gives tan(30°), about
  // 0.577.
  const float t = std::tan(camera.fieldOfView * 0.017453292f * 0.5f);
  const engine::Transform& tr = camera.transform();
  const vec3 toRight = tr.right() * n * t * camera.aspect();
  const vec3 toTop = tr.up() * n * t;
  const vec3 centre = tr.forward() * n;
  const vec3 topLeft = centre - toRight + toTop;
  const vec3 topRight = centre + toRight + toTop;
  const vec3 bottomRight = centre + toRight - toTop;
  const vec3 bottomLeft = centre - toRight - toTop;
  // All four corners lie equally far away; scaled, each reaches the far plane.
  const float s = glm::length(topLeft) * f / n;
  return {glm::normalize(bottomLeft) * s, glm::normalize(bottomRight) * s,
          glm::normalize(topRight) * s, glm::normalize(topLeft) * s};
}

bool FadeToSkybox::Describe(engine::SkyFog& fog) {
  if (!CheckSkybox()) return false;
  _startDistance = std::max(_startDistance, 0.0f);
  fog.enabled = true;
  fog.distanceOffset = _startDistance;

  using engine::RenderSettings;
  using Falloff = engine::SkyFog::Falloff;
  switch (RenderSettings::fogMode) {
    case engine::FogMode::Linear: {
      const float d = std::max(RenderSettings::fogEndDistance - RenderSettings::fogStartDistance,
                               MIN_LINEAR_SPAN);
      fog.falloff = Falloff::Linear;
      // For a factor of offset + grad * distance: start 100 and end 300 give d = 200, grad -0.005
      // and offset 1.5, so the factor is 1 at 100 and 0 at 300.
      fog.linearGrad = -1.0f / d;
      fog.linearOffset = RenderSettings::fogEndDistance / d;
      break;
    }
    case engine::FogMode::Exponential:
      fog.falloff = Falloff::Exponential;
      // exp(-x) equals 2^(-1.442695 x), so the scaled density belongs in a power of two.
      fog.density = RenderSettings::fogDensity * 1.442695f;  // log2(e)
      break;
    default:
      fog.falloff = Falloff::ExponentialSquared;
      // The root is taken because the density gets squared: 1.2011224 squared is 1.442695 again.
      fog.density = RenderSettings::fogDensity * 1.2011224f;  // sqrt(log2(e))
      break;
  }
  fog.radial = _useRadialDistance;

  const engine::Material& sky = *RenderSettings::skybox;
  fog.sky = sky.GetTexture("_Tex");
  fog.skyTint = sky.GetColor("_Tint");
  fog.skyExposure = sky.GetFloat("_Exposure");
  fog.skyRotation = sky.GetFloat("_Rotation");
  return true;
}

bool FadeToSkybox::PrepareMaterial() {
  engine::SkyFog fog;
  if (!Describe(fog)) return false;
  // Covers a call made before first activation, or one after an earlier shader lookup failed.
  Setup();
  if (!_fogMaterial) return false;
  engine::SetSkyFogParameters(*_fogMaterial, fog);
  return true;
}

bool FadeToSkybox::DescribeSkyFog(engine::Camera& camera, engine::SkyFog& fog) {
  // With no sky the fog stays disabled: nothing to fade into, the picture passes through.
  if (Describe(fog)) fog.rays = FrustumCornerRays(camera);
  return true;
}

void FadeToSkybox::OnRenderImage(engine::Camera& camera, engine::RenderTexture& source,
                                 engine::RenderTexture& destination) {
  if (!PrepareMaterial()) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  const std::array<vec3, 4> rays = FrustumCornerRays(camera);
  engine::Graphics::SetRenderTarget(destination);
  _fogMaterial->SetTexture("_MainTex", source.colorTexture());
  // Each vertex pairs a screen corner with the ray to the same far-plane corner. The order must
  // match FrustumCornerRays, or pixels would be given the wrong view directions.
  engine::Graphics::DrawScreenQuad(*_fogMaterial, {{{{0.0f, 0.0f, 0.1f}, {0.0f, 0.0f}, rays[0]},
                                                    {{1.0f, 0.0f, 0.1f}, {1.0f, 0.0f}, rays[1]},
                                                    {{1.0f, 1.0f, 0.1f}, {1.0f, 1.0f}, rays[2]},
                                                    {{0.0f, 1.0f, 0.1f}, {0.0f, 1.0f}, rays[3]}}});
}
