#include <algorithm>

#include "engine/render/render_system.h"

// The effect chain of one camera: its screen effects in the order of its components. The
// fade-to-sky fog, bloom's glow and the colour correction wait and are applied together in the
// next full-screen pass (the composite), usually the last one, into the frame.

namespace engine {

void RenderSystem::RunEffects(Camera& camera, RenderTexture& picture) {
  const int w = picture.width(), h = picture.height();
  SetCameraTexture("_CameraDepthTexture", picture.depthTexture());
  SetCameraVector("_ProjectionParams",
                  {1.0f, camera.nearClipPlane, camera.farClipPlane, 1.0f / camera.farClipPlane});
  SetCameraVector("_ScreenSize", {static_cast<float>(w), static_cast<float>(h), 0.0f, 0.0f});

  RenderTexture* source = &picture;
  const auto next = [&]() -> RenderTexture& { return GetTemporary(w, h, false); };
  const auto advance = [&](RenderTexture& destination) {
    if (source != &picture) ReleaseTemporary(*source);
    source = &destination;
  };
  // The fade-to-sky fog, bloom's glow and the colour correction are not drawn as passes of their
  // own: they wait and are applied together in the next full-screen pass, usually the final one
  // into the frame.
  PendingComposite pending;
  bool fogInPicture = _context.skyFogInScene;
  const auto flush = [&] {
    if (pending.empty()) return;
    RenderTexture& destination = next();
    Composite(pending, *source, destination);
    advance(destination);
  };
  for (const CameraEffect& effect : DescribeEffects(camera)) {
    const EffectStep& step = effect.step;
    switch (step.kind) {
      case EffectStep::Kind::Off:
        break;
      case EffectStep::Kind::SkyFog:
        if (!step.fog.enabled) break;
        if (fogInPicture) {  // the scene's shaders have faded the picture into the sky
          fogInPicture = false;
          break;
        }
        if (!pending.empty()) flush();  // the fog is applied to the picture as it stands
        pending.fog = step.fog;
        pending.fogSky = &DrawFogSky(step.fog, *source);
        passTimer.Mark("fog sky");
        break;
      case EffectStep::Kind::Image: {
        flush();
        RenderTexture& destination = next();
        SetTarget(&destination);
        effect.effect->RenderImage(camera, *source, destination);
        advance(destination);
        passTimer.Mark("post-process");
        break;
      }
      case EffectStep::Kind::Glow:
        // The fast quality goes without the glow: its threshold, blur and add cost three passes
        // over the picture for a soft halo a weak device cannot afford.
        if (step.intensity <= 0.0f || quality == RenderQuality::Low) break;
        // The glow is taken from the picture as it stands; a fog still pending is applied on the
        // way into the glow.
        if (pending.glow != nullptr || pending.saturation) flush();
        pending.glow = &BloomGlow(step.threshold, *source, pending);
        pending.intensity = step.intensity;
        passTimer.Mark("bloom");
        break;
      case EffectStep::Kind::Saturation:
        if (pending.saturation) flush();
        pending.saturation = step.saturation;
        break;
      case EffectStep::Kind::FilmGrain: {
        flush();
        RenderTexture& destination = next();
        DrawNoise(step, *source, destination);
        advance(destination);
        break;
      }
    }
  }
  Composite(pending, *source, *_context.cameraTarget);
  if (source != &picture) ReleaseTemporary(*source);
  passTimer.Mark("composite");
  SetCameraTexture("_CameraDepthTexture", nullptr);
}

RenderTexture& RenderSystem::DrawFogSky(const SkyFog& fog, RenderTexture& source) {
  // The size of bloom's prefilter, whose pixels then each find their own sky sample.
  RenderTexture& sky =
      GetTemporary(std::max(source.width() / 4, 1), std::max(source.height() / 4, 1));
  SetSkyFogParameters(*_fogSky, fog);
  SetTarget(&sky);
  // Whole even when a part of the frame is redrawn: the passes that look it up filter across
  // the part's edge, and the pass costs little.
  glDisable(GL_SCISSOR_TEST);
  DrawScreenQuad(*_fogSky, kScreenCorners, kScreenUvs, fog.rays, kScreenOrtho);
  _fogSky->SetTexture("_SkyCubemap", nullptr);
  return sky;
}

void RenderSystem::UseSkyFog(Material& material, const PendingComposite& pending) {
  material.SetKeyword("SKY_FOG", pending.fog.has_value());
  material.SetKeyword("SKY_IMAGE", pending.fogSky != nullptr);
  if (pending.fog) SetSkyFogParameters(material, *pending.fog);
  material.SetTexture("_SkyFogImage",
                      pending.fogSky != nullptr ? pending.fogSky->colorTexture() : nullptr);
}

RenderTexture& RenderSystem::BloomGlow(float threshold, RenderTexture& source,
                                       const PendingComposite& pending) {
  // Straight to a quarter of the size: four bilinear taps two source pixels apart average a
  // four-by-four block, the same filter as halving twice, at a fraction of the pixel work.
  const int qw = std::max(source.width() / 4, 1), qh = std::max(source.height() / 4, 1);
  RenderTexture& quarterA = GetTemporary(qw, qh);
  RenderTexture& quarterB = GetTemporary(qw, qh);
  Material& prefilter = *_bloomPrefilter;
  prefilter.SetFloat("_Threshold", threshold);
  prefilter.SetVector("_TexelSize", {2.0f / static_cast<float>(source.width()),
                                     2.0f / static_cast<float>(source.height()), 0, 0});
  UseSkyFog(prefilter, pending);
  BlitWithRays(source, quarterA, prefilter,
               pending.fog ? pending.fog->rays : std::array<vec3, 4>{});
  prefilter.SetTexture("_SkyCubemap", nullptr);
  prefilter.SetTexture("_SkyFogImage", nullptr);
  // One horizontal and one vertical pass with the taps spread by the square root of two blur
  // as wide as two rounds at one texel (the widths of Gaussians add as squares), with two passes
  // fewer, each of which costs a round trip through the rasteriser's threads.
  constexpr float kSpread = 1.41421356f;
  _blur->SetVector("_TexelDir", {kSpread / static_cast<float>(qw), 0, 0, 0});
  Graphics::Blit(quarterA, quarterB, *_blur);
  _blur->SetVector("_TexelDir", {0, kSpread / static_cast<float>(qh), 0, 0});
  Graphics::Blit(quarterB, quarterA, *_blur);
  ReleaseTemporary(quarterB);
  return quarterA;
}

void RenderSystem::Composite(PendingComposite& pending, RenderTexture& source,
                             RenderTexture& destination) {
  Material& m = *_composite;
  UseSkyFog(m, pending);
  m.SetKeyword("BLOOM", pending.glow != nullptr);
  // Full saturation gives every colour back as it is (after take-off, for most of a flight).
  m.SetKeyword("SATURATE", pending.saturation.has_value() && *pending.saturation != 1.0f);
  if (pending.glow != nullptr) {
    m.SetFloat("_Intensity", pending.intensity);
    m.SetTexture("_BloomTex", pending.glow->colorTexture());
  }
  if (pending.saturation) m.SetFloat("_Saturation", *pending.saturation);
  BlitWithRays(source, destination, m, pending.fog ? pending.fog->rays : std::array<vec3, 4>{});
  m.SetTexture("_BloomTex", nullptr);
  m.SetTexture("_SkyCubemap", nullptr);
  m.SetTexture("_SkyFogImage", nullptr);
  if (pending.glow != nullptr) ReleaseTemporary(*pending.glow);
  if (pending.fogSky != nullptr) ReleaseTemporary(*pending.fogSky);
  pending = {};
}

void RenderSystem::DrawNoise(const EffectStep& noise, RenderTexture& source,
                             RenderTexture& destination) {
  // The effect's own generator: film grain must not consume the game's random draws.
  const auto draw = [this] {
    _noiseState = _noiseState * 1664525u + 1013904223u;
    return static_cast<float>(_noiseState >> 8) / static_cast<float>(1u << 24);
  };
  _noise->SetFloat("_GrainIntensity", noise.grain);
  _noise->SetFloat("_ScratchIntensity", noise.scratches);
  const float a = draw(), b = draw(), c2 = draw(), d = draw();
  _noise->SetVector("_Seed", {a, b, c2, d});
  const auto scratch = [&] { return draw() < 0.5f ? draw() : -1.0f; };
  const float s0 = scratch(), s1 = scratch(), s2 = scratch(), s3 = scratch();
  _noise->SetVector("_Scratches", {s0, s1, s2, s3});
  Graphics::Blit(source, destination, *_noise);
}

void SetSkyFogParameters(Material& material, const SkyFog& fog) {
  material.SetFloat("_DistanceOffset", fog.distanceOffset);
  material.SetFloat("_LinearGrad", fog.linearGrad);
  material.SetFloat("_LinearOffs", fog.linearOffset);
  material.SetFloat("_Density", fog.density);
  material.SetKeyword("FOG_EXP", fog.falloff == SkyFog::Falloff::Exponential);
  material.SetKeyword("FOG_EXP2", fog.falloff == SkyFog::Falloff::ExponentialSquared);
  material.SetKeyword("RADIAL_DIST", fog.radial);
  material.SetTexture("_SkyCubemap", fog.sky);
  material.SetColor("_SkyTint", fog.skyTint);
  material.SetFloat("_SkyExposure", fog.skyExposure);
  material.SetFloat("_SkyRotation", fog.skyRotation);
}

}  // namespace engine
