#include "engine/render/part_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/gl.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace rects {

long Area(const glm::ivec4& r) {
  return Empty(r) ? 0 : static_cast<long>(r.z - r.x) * static_cast<long>(r.w - r.y);
}

glm::ivec4 Unite(const glm::ivec4& a, const glm::ivec4& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
  return !Empty(a) && !Empty(b) && a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

}  // namespace rects

using rects::Area;
using rects::Empty;
using rects::Overlap;
using rects::Unite;

glm::ivec4 ScreenRect(const DrawItem& item, const mat4& viewProj, const glm::ivec2& size) {
  const Bounds b = item.mesh->bounds();
  const mat4 m = viewProj * item.model;
  vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    const vec3 corner((i & 1) != 0 ? b.max.x : b.min.x, (i & 2) != 0 ? b.max.y : b.min.y,
                      (i & 4) != 0 ? b.max.z : b.min.z);
    const vec4 clip = m * vec4(corner, 1.0f);
    if (clip.w < 1e-3f) return {0, 0, size.x, size.y};
    const vec2 ndc = vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  lo = glm::clamp(lo, vec2(-1.0f), vec2(1.0f));
  hi = glm::clamp(hi, vec2(-1.0f), vec2(1.0f));
  const vec2 half = vec2(size) * 0.5f;
  return {static_cast<int>(std::floor((lo.x + 1.0f) * half.x)) - 1,
          static_cast<int>(std::floor((lo.y + 1.0f) * half.y)) - 1,
          static_cast<int>(std::ceil((hi.x + 1.0f) * half.x)) + 1,
          static_cast<int>(std::ceil((hi.y + 1.0f) * half.y)) + 1};
}

float DistanceTo(const DrawItem& item, const vec3& point) {
  const Bounds b = item.mesh->bounds();
  const vec3 local = vec3(glm::inverse(item.model) * vec4(point, 1.0f));
  const vec3 closest = glm::clamp(local, b.min, b.max);
  if (closest == local) return 0.0f;
  return glm::distance(point, vec3(item.model * vec4(closest, 1.0f)));
}

std::vector<glm::ivec4> JoinPieces(std::vector<glm::ivec4> areas) {
  // Pieces this near each other are joined: scaled to a quarter of three quarters of the frame
  // and rounded outwards they would overlap.
  constexpr int kGap = 16;
  // More pieces cost more draws than the pixels they save.
  constexpr size_t kMostPieces = 6;
  std::erase_if(areas, Empty);
  const auto near = [](const glm::ivec4& a, const glm::ivec4& b) {
    return Overlap(a + glm::ivec4(-kGap, -kGap, kGap, kGap), b);
  };
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < areas.size() && !joined; ++i) {
      for (size_t j = i + 1; j < areas.size() && !joined; ++j) {
        // Near each other, or one box round both costs no more pixels than the two.
        const glm::ivec4 both = Unite(areas[i], areas[j]);
        if (near(areas[i], areas[j]) || Area(both) <= Area(areas[i]) + Area(areas[j])) {
          areas[i] = both;
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
    }
    if (!joined && areas.size() > kMostPieces) {
      // The two whose box round both adds the fewest pixels.
      size_t bi = 0, bj = 1;
      long best = std::numeric_limits<long>::max();
      for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
          const long added = Area(Unite(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
          if (added < best) {
            best = added;
            bi = i;
            bj = j;
          }
        }
      }
      areas[bi] = Unite(areas[bi], areas[bj]);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
      joined = true;
    }
  }
  return areas;
}

void ApplyScissor(const FrameContext& frame, const RenderTexture& target) {
  if (!frame.part) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outwards, so that a target smaller than the frame redraws every pixel the part
  // touches.
  const glm::ivec4& part = *frame.part;
  const double sx = static_cast<double>(target.width()) / frame.size.x;
  const double sy = static_cast<double>(target.height()) / frame.size.y;
  const int x0 = static_cast<int>(std::floor(part.x * sx));
  const int y0 = static_cast<int>(std::floor(part.y * sy));
  const int x1 = static_cast<int>(std::ceil(part.z * sx));
  const int y1 = static_cast<int>(std::ceil(part.w * sy));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void ForEachPiece(FrameContext& frame, const RenderTexture& target,
                  const std::function<void()>& draw) {
  if (frame.pieces.empty()) {
    draw();
    return;
  }
  const std::optional<glm::ivec4> part = frame.part;
  for (const glm::ivec4& piece : frame.pieces) {
    frame.part = piece;
    ApplyScissor(frame, target);
    draw();
  }
  frame.part = part;
  ApplyScissor(frame, target);
}

}  // namespace engine
