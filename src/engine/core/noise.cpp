/*
 * Computes gradient noise on a grid of whole coordinates: the shuffled table gives each corner of
 * a cell a hash, Gradient turns the hash into a slope, and PerlinNoise blends the four corner
 * values by faded weights. The table is built once, on first use, and only read after that, so the
 * result depends on the coordinates alone.
 */
#include "engine/core/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// A permutation of 0..255 shuffled once with a fixed seed, doubled to skip index wrapping.
const std::array<uint8_t, 512>& Permutation() {
  static const std::array<uint8_t, 512> table = [] {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const auto j = static_cast<size_t>(state % static_cast<uint32_t>(i + 1));
      std::swap(p[static_cast<size_t>(i)], p[j]);
    }
    std::array<uint8_t, 512> doubled{};
    // The largest index PerlinNoise forms is 255 + 255 + 1 = 511, the last entry.
    for (size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
  }();
  return table;
}

// Goes from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
// Fade(0.5) = 0.5.
float Fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Gradient(uint8_t hash, float x, float y) {
  // Eight directions around the circle.
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}
}  // namespace

float PerlinNoise(float x, float y) {
  const auto& p = Permutation();
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Floor and the mask also serve negative input: x = -0.25 gives cell -1, masked to 255, and dx =
  // 0.75. The pattern repeats every 256 units.
  const auto xi = static_cast<size_t>(static_cast<int64_t>(fx) & 255);
  const auto yi = static_cast<size_t>(static_cast<int64_t>(fy) & 255);
  const float dx = x - fx;
  const float dy = y - fy;
  const float u = Fade(dx);
  const float v = Fade(dy);
  const uint8_t aa = p[p[xi] + yi];
  const uint8_t ab = p[p[xi] + yi + 1];
  const uint8_t ba = p[p[xi + 1] + yi];
  const uint8_t bb = p[p[xi + 1] + yi + 1];
  const float x1 = Gradient(aa, dx, dy) + (Gradient(ba, dx - 1.0f, dy) - Gradient(aa, dx, dy)) * u;
  const float x2 = Gradient(ab, dx, dy - 1.0f) +
                   (Gradient(bb, dx - 1.0f, dy - 1.0f) - Gradient(ab, dx, dy - 1.0f)) * u;
  const float n = x1 + (x2 - x1) * v;  // about [-1, 1]
  return n * 0.5f + 0.5f;
}

}  // namespace engine
