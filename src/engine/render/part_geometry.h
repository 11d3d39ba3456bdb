#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/frame_context.h"

namespace engine {

class RenderTexture;

// Rectangles of frame pixels: x0 y0 x1 y1 from the bottom-left, x1 and y1 past the end.
namespace rects {
inline bool Empty(const glm::ivec4& r) {
  return r.z <= r.x || r.w <= r.y;
}
long Area(const glm::ivec4& r);
glm::ivec4 Unite(const glm::ivec4& a, const glm::ivec4& b);
bool Overlap(const glm::ivec4& a, const glm::ivec4& b);
}  // namespace rects

// The frame pixels a draw can touch: its mesh's box seen through `viewProj`, with a pixel to
// spare on each side for edges rounded outwards. A box that reaches behind the camera may cover
// anything: the whole frame.
glm::ivec4 ScreenRect(const DrawItem& item, const mat4& viewProj, const glm::ivec2& size);
// The nearest a draw's box comes to `point` (0 inside it).
float DistanceTo(const DrawItem& item, const vec3& point);
// The changed areas of a frame (each where a renderer was and is, with its margin) as a few
// pieces that neither overlap nor nearly touch, so that nothing blended is drawn twice where the
// pieces are scaled to a smaller picture.
std::vector<glm::ivec4> JoinPieces(std::vector<glm::ivec4> areas);

// Scissors what is drawn into `target` to the frame's part (all its pieces), scaled to its size;
// lets everything through when the whole frame is drawn.
void ApplyScissor(const FrameContext& frame, const RenderTexture& target);
// Runs `draw` once for each piece of the part being redrawn, scissored to it (scaled to
// `target`), or once as ApplyScissor leaves it when there are no pieces.
void ForEachPiece(FrameContext& frame, const RenderTexture& target,
                  const std::function<void()>& draw);

}  // namespace engine
