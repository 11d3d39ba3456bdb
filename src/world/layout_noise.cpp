#include "world/layout_noise.h"

#include <algorithm>

#include "engine/core/noise.h"

namespace world {

float Fbm(float x, float z, int octaves, const FbmShape& shape) {
  float n = 0.0f, amplitude = 0.5f, total = 0.0f, frequency = shape.frequency;
  for (int i = 0; i < octaves; ++i) {
    n += amplitude * engine::PerlinNoise(x * frequency + shape.shiftX * static_cast<float>(i),
                                         z * frequency + shape.shiftZ);
    total += amplitude;
    amplitude *= 0.5f;
    frequency *= shape.lacunarity;
  }
  return n / total;
}

float Hash01(int a, int b) {
  unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

engine::Color Shade(const engine::Color& c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace world
