#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Material;
class Texture;

// A sky painted into a cube map: a gradient from the horizon to the zenith (and
// down to the ground colour below the horizon), a sun disc with its glow, and drifting-looking
// clouds from Perlin noise. The result is a "Skybox/Cubemap" material, whose parameters ("_Tex",
// "_Tint", "_Exposure", "_Rotation") the fade-to-sky fog reads too.
struct GradientSky {
  Color zenith{0.20f, 0.45f, 0.85f, 1.0f};
  Color horizon{0.72f, 0.85f, 0.95f, 1.0f};
  Color ground{0.45f, 0.50f, 0.48f, 1.0f};
  // Towards the sun (need not be unit length).
  vec3 sunDirection{0.4f, 0.35f, 0.6f};
  Color sunColor{1.0f, 0.95f, 0.80f, 1.0f};
  float sunSizeDegrees = 2.5f;
  float cloudCover = 0.45f;  // 0: clear, 1: overcast
  Color cloudColor{1.0f, 1.0f, 1.0f, 1.0f};
  float cloudScale = 2.5f;  // larger: smaller clouds
  uint32_t seed = 1;        // shifts the cloud pattern
  int faceSize = 128;       // pixels per cube face

  // The sky colour seen in a direction (what the cube map stores).
  Color Evaluate(const vec3& direction) const;
  // The six faces, RGBA, in the cube map's order.
  std::array<std::vector<uint8_t>, 6> PaintFaces() const;
  std::shared_ptr<Texture> GenerateCubemap() const;
  // The material's cube map is painted when first drawn: a level that carries several skies and
  // shows one paints that one only.
  std::shared_ptr<Material> CreateMaterial() const;
};

}  // namespace engine
