/*
 * Computes a sky colour for any direction and paints it into six cube faces. Evaluate layers
 * gradient, clouds, glow and sun disc in that order, each over the last; PaintFaces calls it once
 * per texel. GenerateCubemap paints at once, while CreateMaterial hands over a function that
 * paints later.
 */
#include "engine/render/sky.h"

#include <array>
#include <vector>

#include "engine/core/noise.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

vec3 Mix(const Color& a, const Color& b, float t) {
  return vec3(a.r, a.g, a.b) + (vec3(b.r, b.g, b.b) - vec3(a.r, a.g, a.b)) * t;
}

float SmoothStep01(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// Direction of texel (u, v) in [-1, 1] of a cube face, in GL's face layout.
vec3 FaceDirection(int face, float u, float v) {
  switch (face) {
    case 0:
      return {1.0f, -v, -u};
    case 1:
      return {-1.0f, -v, u};
    case 2:
      return {u, 1.0f, v};
    case 3:
      return {u, -1.0f, -v};
    case 4:
      return {u, -v, 1.0f};
    default:
      return {-u, -v, -1.0f};
  }
}

}  // namespace

Color GradientSky::Evaluate(const vec3& direction) const {
  const vec3 d = SafeNormalize(direction);
  vec3 c;
  if (d.y >= 0.0f) {
    c = Mix(horizon, zenith, std::pow(d.y, 0.55f));
  } else {
    // The ground colour is reached in full at d.y = -0.25, where -d.y * 4 gets to 1.
    c = Mix(horizon, ground, std::pow(std::min(-d.y * 4.0f, 1.0f), 0.6f));
  }
  const vec3 sun = SafeNormalize(sunDirection);
  const float facing = std::max(glm::dot(d, sun), 0.0f);
  const vec3 sunRgb(sunColor.r, sunColor.g, sunColor.b);

  if (d.y > 0.0f && cloudCover > 0.0f) {
    // Clouds on a flat layer above: project the direction onto it, so they shrink towards the
    // horizon as real ones do.
    const float offset = static_cast<float>(seed % 1000u) * 7.31f;
    // The added 0.08 keeps the division finite as d.y nears zero at the horizon.
    const vec2 p = vec2(d.x, d.z) / (d.y + 0.08f) * cloudScale * 0.5f + vec2(offset, offset * 0.7f);
    float n = 0.0f, amplitude = 0.5f, frequency = 1.0f;
    for (int octave = 0; octave < 4; ++octave) {
      n += amplitude * PerlinNoise(p.x * frequency, p.y * frequency);
      amplitude *= 0.5f;
      frequency *= 2.03f;
    }
    // The four amplitudes add up to 0.9375 (0.5 + 0.25 + 0.125 + 0.0625).
    n /= 0.9375f;
    const float threshold = 1.0f - cloudCover;
    // A cover of 0.45 gives a threshold of 0.55, so clouds begin at noise 0.54 and are full at
    // 0.79.
    float cloud = SmoothStep01(threshold * 0.8f + 0.1f, threshold * 0.8f + 0.35f, n);
    // Fades the clouds out towards the horizon, where the projection squeezes the pattern
    // together.
    cloud *= SmoothStep01(0.0f, 0.12f, d.y);
    // Thicker parts are shaded a little; the side towards the sun is lit.
    const float shade = 0.78f + 0.22f * SmoothStep01(0.45f, 0.85f, n);
    const vec3 cloudRgb = vec3(cloudColor.r, cloudColor.g, cloudColor.b) * shade +
                          sunRgb * std::pow(facing, 6.0f) * 0.15f;
    c = c + (cloudRgb - c) * cloud * 0.9f;
  }

  // The cosine falls as the angle grows, so the wider angle is the lower edge: with 2.5 degrees
  // the disc is full within 1.75 and gone at 2.5.
  const float disc = SmoothStep01(std::cos(sunSizeDegrees * kDegToRad),
                                  std::cos(sunSizeDegrees * 0.7f * kDegToRad), facing);
  const float glow = std::pow(facing, 48.0f) * 0.45f + std::pow(facing, 6.0f) * 0.12f;
  c += sunRgb * (glow * (d.y > -0.05f ? 1.0f : 0.3f));
  c = c + (sunRgb * 1.1f - c) * disc;
  return {Clamp01(c.x), Clamp01(c.y), Clamp01(c.z), 1.0f};
}

std::array<std::vector<uint8_t>, 6> GradientSky::PaintFaces() const {
  // The callers pass the same minimum of 4 as the texture's size; the two must agree.
  const int size = std::max(faceSize, 4);
  std::array<std::vector<uint8_t>, 6> faces;
  for (int face = 0; face < 6; ++face) {
    auto& pixels = faces[static_cast<size_t>(face)];
    pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Samples texel centres: with size 4, u runs from -0.75 to 0.75.
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
        const Color c = Evaluate(FaceDirection(face, u, v));
        uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                    4];
        // Adding 0.5 rounds to nearest; Evaluate's clamp keeps the sum below 256.
        p[0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
        p[1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
        p[2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
        p[3] = 255;
      }
    }
  }
  return faces;
}

std::shared_ptr<Texture> GradientSky::GenerateCubemap() const {
  return Texture::CubeFromRGBA(std::max(faceSize, 4), PaintFaces());
}

std::shared_ptr<Material> GradientSky::CreateMaterial() const {
  auto material = Material::Create("Skybox/Cubemap");
  if (!material) return nullptr;
  material->name = "Gradient sky";
  // The function may run after this object has gone, so it holds its own copy; later edits to this
  // sky don't reach the material.
  const GradientSky sky = *this;
  material->SetTexture(
      "_Tex", Texture::CubeMadeOnUse(std::max(faceSize, 4), [sky] { return sky.PaintFaces(); }));
  material->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 0.5f});
  material->SetFloat("_Exposure", 1.0f);
  material->SetFloat("_Rotation", 0.0f);
  return material;
}

}  // namespace engine
