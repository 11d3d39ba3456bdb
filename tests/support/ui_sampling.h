#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/render/ui_painter.h"

namespace test {

// What a UI recording shows at a painter point: the texel (nearest) of the last recorded
// triangle covering the point, found from its interpolated texture coordinates. Tests use it to
// check what a player would see without a GL context.
inline std::optional<std::array<uint8_t, 4>> SampleRecording(const engine::UiPainter& painter,
                                                             engine::vec2 p) {
  std::optional<std::array<uint8_t, 4>> shown;
  const auto& v = painter.vertices();
  for (const auto& batch : painter.batches()) {
    for (size_t i = batch.firstVertex; i + 2 < batch.firstVertex + batch.vertexCount; i += 3) {
      const engine::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
      const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
      if (std::abs(area) < 1e-9f) continue;
      const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
      const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
      const float wa = 1.0f - wb - wc;
      if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
      const engine::vec2 uv = v[i].uv * wa + v[i + 1].uv * wb + v[i + 2].uv * wc;
      const auto& texture = *batch.texture;
      const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(texture.width())), 0,
                               texture.width() - 1);
      const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(texture.height())), 0,
                               texture.height() - 1);
      const auto& pixels = texture.pixels();
      const size_t at =
          (static_cast<size_t>(y) * static_cast<size_t>(texture.width()) + static_cast<size_t>(x)) *
          4;
      shown = std::array<uint8_t, 4>{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
  }
  return shown;
}

}  // namespace test
