#include "world/terrain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "world/layout_noise.h"

namespace world {

using engine::vec3;

namespace {

constexpr FbmShape kPlainNoise{1.0f / 140.0f, 2.03f, 17.1f, -5.3f};
constexpr FbmShape kMountainNoise{1.0f / 160.0f, 2.03f, 17.1f, -5.3f};
// The map's coast, lowland and ridges.
constexpr FbmShape kMapNoise{1.0f, 2.07f, 31.7f, 9.2f};

}  // namespace

float FlightTerrainHeight(float x, float z) {
  const float r = std::sqrt(x * x + z * z);
  // The plain: low rolling ground with a few ponds.
  const float rolling = (Fbm(x, z, 3, kPlainNoise) - 0.5f) * 14.0f;
  // Mountains rise beyond the plain.
  const float t = std::clamp((r - kFlightPlainRadius) / 260.0f, 0.0f, 1.0f);
  const float rise = t * t * (3.0f - 2.0f * t);
  const float ridges = Fbm(x + 400.0f, z - 250.0f, 5, kMountainNoise);
  return rolling * (1.0f - rise * 0.5f) + rise * (40.0f + ridges * 120.0f);
}

float MapTerrainHeight(float x, float z) {
  // The coast: an ellipse frayed by noise into bays and capes.
  const float ex = x / kContinentHalfWidth, ez = z / kContinentHalfDepth;
  const float fray = (Fbm(x * 0.07f, z * 0.07f, 4, kMapNoise) - 0.5f) * 0.75f;
  const float inland = 1.0f - (std::sqrt(ex * ex + ez * ez) + fray);
  if (inland < 0.0f) return inland * 6.0f;
  const float lowland =
      std::min(inland * 5.0f, 1.0f) * (0.35f + Fbm(x * 0.12f, z * 0.12f, 3, kMapNoise) * 0.7f);
  // A mountain spine running from the south-west to the north-east, with ridges along it.
  const float along = (x * 0.45f - z) / 10.0f;
  const float spine = std::exp(-along * along) * std::min(inland * 3.0f, 1.0f);
  const float ridge =
      1.0f - std::abs(2.0f * Fbm(x * 0.09f + 5.0f, z * 0.09f - 3.0f, 3, kMapNoise) - 1.0f);
  return lowland + spine * ridge * ridge * 3.6f;
}

std::vector<vec3> MapPointPositions() {
  const float rowStep = kPointSpacing * 0.8660254f;
  std::vector<vec3> points;
  for (int row = 0;; ++row) {
    const float z = -kContinentHalfDepth + rowStep * static_cast<float>(row);
    if (z > kContinentHalfDepth) break;
    const float offset = (row % 2 == 0) ? 0.0f : kPointSpacing * 0.5f;
    for (int column = 0;; ++column) {
      const float x0 = -kContinentHalfWidth + offset + kPointSpacing * static_cast<float>(column);
      if (x0 > kContinentHalfWidth) break;
      const float x = x0 + (Hash01(row, column) - 0.5f) * kPointSpacing * 0.3f;
      const float zz = z + (Hash01(column + 101, row) - 0.5f) * kPointSpacing * 0.3f;
      const float h = MapTerrainHeight(x, zz);
      // Towns sit on lowland and foothills, not on beaches or peaks.
      if (h < 0.25f || h > 2.2f) continue;
      points.emplace_back(x, h, zz);
    }
  }
  // More candidates than names: drop those nearest the coast or the mountains until they fit,
  // which keeps the pattern's even spacing.
  if (static_cast<int>(points.size()) > kMaxPoints) {
    std::vector<std::pair<float, size_t>> rank;
    for (size_t i = 0; i < points.size(); ++i) rank.emplace_back(std::abs(points[i].y - 1.0f), i);
    std::sort(rank.begin(), rank.end());
    std::vector<vec3> kept;
    for (int k = 0; k < kMaxPoints; ++k)
      kept.push_back(points[rank[static_cast<size_t>(k)].second]);
    points = std::move(kept);
  }
  std::sort(points.begin(), points.end(),
            [](const vec3& a, const vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  return points;
}

}  // namespace world
