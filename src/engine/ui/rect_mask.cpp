/*
 * Grows an inverted box over the rectangle's four world corners, so the first corner sets both
 * bounds; without a RectTransform it returns a default Rect.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Rect RectMask::ScreenRect() const {
  const auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return {};
  vec2 min(1e30f), max(-1e30f);
  for (const vec3& c : rect->GetWorldCorners()) {
    min = glm::min(min, vec2(c));
    max = glm::max(max, vec2(c));
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace engine
