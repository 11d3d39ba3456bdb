#pragma once

#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

// Distance fog that fades into the sky instead of a flat colour: a screen effect on a camera
// that blends each pixel towards the sky cube map seen in the same direction, by the scene's
// fog mode and settings. With no cube-map sky it passes the picture through unchanged. The
// renderer applies it inside its last full-screen pass (DescribeSkyFog); OnRenderImage draws it
// as a pass of its own, with the same shader code, for a chain that asks for one.
class FadeToSkybox : public engine::Component, public engine::PostProcess {
 public:
  // The fog shader; the engine's "Hidden/FadeToSkybox" when none is given.
  std::shared_ptr<engine::Shader> fogShader;

  // Measure the fog distance along the view ray instead of by depth.
  bool useRadialDistance() const { return _useRadialDistance; }
  void SetUseRadialDistance(bool radial) { _useRadialDistance = radial; }
  // Distance from the camera at which the fog begins; a negative value is raised to 0 when the
  // next picture is drawn.
  float startDistance() const { return _startDistance; }
  void SetStartDistance(float distance) { _startDistance = distance; }

  // True when the scene's sky material has a cube map ("_Tex").
  static bool CheckSkybox();

  // The vectors from `camera` to the corners of its far plane, in world orientation, in the
  // order bottom-left, bottom-right, top-right, top-left.
  static std::array<engine::vec3, 4> FrustumCornerRays(const engine::Camera& camera);

  // The fog of the scene's fog settings and sky (all but the camera's rays); false when there is
  // no cube-map sky (nothing to fade into). Also raises a negative start distance to 0.
  bool Describe(engine::SkyFog& fog);
  // Sets the fog material's parameters from the scene's fog and sky; false when there is no
  // cube-map sky (nothing to fade into).
  bool PrepareMaterial();
  // Created from the shader on first use; owned by the effect.
  const std::shared_ptr<engine::Material>& fogMaterial() const { return _fogMaterial; }

  void OnRenderImage(engine::Camera& camera, engine::RenderTexture& source,
                     engine::RenderTexture& destination) override;
  bool DescribeSkyFog(engine::Camera& camera, engine::SkyFog& fog) override;

  // Linear fog's smallest span between its start and end, so that equal distances do not
  // divide by zero.
  static constexpr float MIN_LINEAR_SPAN = 0.000001f;

 protected:
  void OnFirstActivated() override { Setup(); }

 private:
  void Setup();

  bool _useRadialDistance = false;
  float _startDistance = 0.0f;
  std::shared_ptr<engine::Material> _fogMaterial;
};
