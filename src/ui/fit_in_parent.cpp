#include "ui/fit_in_parent.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

void FitInParent::Fit() {
  const auto* rect = GetComponent<RectTransform>();
  const RectTransform* parent = rect != nullptr ? rect->parentRect() : nullptr;
  if (parent == nullptr) return;
  const vec2 size = rect->size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const Rect room = parent->rect();
  // Where the pivot sits in the parent's rectangle; each side of the element reaches from it.
  const vec2 at = vec2(transform().localPosition()) - vec2(room.x, room.y);
  const vec2 pivot = rect->pivot();
  float scale = 1.0f;
  const auto limit = [&scale](float space, float reach) {
    if (reach > 0.0f) scale = std::min(scale, space / reach);
  };
  limit(at.x - MARGIN, pivot.x * size.x);
  limit(room.width - MARGIN - at.x, (1.0f - pivot.x) * size.x);
  limit(at.y - MARGIN, pivot.y * size.y);
  limit(room.height - MARGIN - at.y, (1.0f - pivot.y) * size.y);
  scale = std::max(scale, MIN_SCALE);
  _scale = scale;
  const vec3 wanted(scale, scale, 1.0f);
  if (transform().localScale() != wanted) transform().SetLocalScale(wanted);
}
