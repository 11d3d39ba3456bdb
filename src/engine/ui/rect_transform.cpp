/*
 * Turns anchors, pivot, size and anchored position into the Transform's local position, and takes
 * direct moves of the Transform back into the anchored position. Sizes are worked out up the chain
 * of parents on each call, with nothing cached, but a position changes only in Apply, so a resized
 * parent moves its children at their next Apply. Setters run Adopt, change their fields, then call
 * Apply.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent != nullptr ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  const vec2 s = size();
  // The pivot is the origin: width 100 with pivot 0.25 spans -25 to 75.
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

vec2 RectTransform::size() const {
  const RectTransform* parent = parentRect();
  if (parent == nullptr) return _sizeDelta;
  // A parent 800 wide with anchors 0.25 and 0.75 and a sizeDelta of -20 gives 400 - 20 = 380.
  return parent->size() * (_anchorMax - _anchorMin) + _sizeDelta;
}

vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRect();
  if (parent == nullptr) return vec2(0.0f);
  const Rect p = parent->rect();
  // With the anchors apart, the pivot picks the reference point between them: anchors 0 and 1 with
  // pivot 0.5 give 0.5, the parent's middle.
  const vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return vec2(p.x, p.y) + vec2(p.width, p.height) * anchor;
}

void RectTransform::Adopt() const {
  // Until Apply has written a position there is nothing to compare the Transform with.
  if (!_hasWritten) return;
  const vec3 local = transform().localPosition();
  if (vec2(local) != _written) {
    _anchoredPosition += vec2(local) - _written;
    // Remembering the new place keeps the same move from being added twice.
    _written = vec2(local);
  }
}

vec2 RectTransform::anchoredPosition() const {
  Adopt();
  return _anchoredPosition;
}

void RectTransform::Apply() {
  Adopt();
  if (parentRect() == nullptr) {
    // A root (a canvas places itself), or a child whose parent has no rectangle yet: nothing to
    // anchor to, so the anchored position waits for a parent rectangle.
    _hasWritten = false;
    return;
  }
  const vec2 position = AnchorReference() + _anchoredPosition;
  const vec3 local = transform().localPosition();
  // Only x and y come from the layout; z is kept as it was.
  if (vec2(local) != position) transform().SetLocalPosition({position, local.z});
  _written = position;
  _hasWritten = true;
}

void RectTransform::SetAnchorMin(vec2 anchor) {
  Adopt();
  _anchorMin = anchor;
  Apply();
}

void RectTransform::SetAnchorMax(vec2 anchor) {
  Adopt();
  _anchorMax = anchor;
  Apply();
}

void RectTransform::SetAnchors(vec2 min, vec2 max) {
  Adopt();
  _anchorMin = min;
  _anchorMax = max;
  Apply();
}

void RectTransform::SetPivot(vec2 pivot) {
  Adopt();
  _pivot = pivot;
  Apply();
}

void RectTransform::SetSizeDelta(vec2 size) {
  Adopt();
  _sizeDelta = size;
  Apply();
}

void RectTransform::SetAnchoredPosition(vec2 position) {
  // Settles a pending direct move first, or the Adopt inside Apply would add it to the new
  // position.
  Adopt();
  _anchoredPosition = position;
  Apply();
}

void RectTransform::SetOffsets(vec2 offsetMin, vec2 offsetMax) {
  Adopt();
  _sizeDelta = offsetMax - offsetMin;
  // Insets 10 and -10 give a sizeDelta of -20; with pivot 0.5 the anchored position is 10 - 10 =
  // 0.
  _anchoredPosition = offsetMin + _sizeDelta * _pivot;
  Apply();
}

void RectTransform::Place(vec2 anchorMin, vec2 anchorMax, vec2 anchoredPosition, vec2 sizeDelta,
                          vec2 pivot) {
  Adopt();
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _anchoredPosition = anchoredPosition;
  _sizeDelta = sizeDelta;
  _pivot = pivot;
  Apply();
}

std::array<vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.yMax(), 0.0f}),
          t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.y, 0.0f})};
}

vec2 RectTransform::ScreenPointToNormalized(vec2 point) const {
  const vec3 local = transform().InverseTransformPoint({point, transform().position().z});
  const Rect r = rect();
  return {r.width != 0.0f ? (local.x - r.x) / r.width : 0.0f,
          r.height != 0.0f ? (local.y - r.y) / r.height : 0.0f};
}

bool RectTransform::ContainsScreenPoint(vec2 point) const {
  const vec2 n = ScreenPointToNormalized(point);
  // An axis of zero size normalizes to 0, which would count as inside, hence the size checks.
  return n.x >= 0.0f && n.x <= 1.0f && n.y >= 0.0f && n.y <= 1.0f && size().x > 0.0f &&
         size().y > 0.0f;
}

}  // namespace engine
