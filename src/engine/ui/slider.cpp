/*
 * Keeps a number within a range and maps it to and from anchors and pointer positions. Keys,
 * presses and drags all end in SetValue, which stores the limited value, moves the visuals and
 * then notifies if the stored value differs. Either end of the range may be the larger.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

float Slider::Limit(float v) const {
  // std::clamp would let NaN through, because comparisons with it are false, and NaN would then
  // reach the anchors.
  if (std::isnan(v)) v = _min;
  // std::clamp needs its low bound first, and _min may exceed _max.
  v = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
  return _whole ? std::round(v) : v;
}

void Slider::SetRange(float min, float max, bool wholeNumbers) {
  _min = min;
  _max = max;
  _whole = wholeNumbers;
  SetValue(_value);
}

void Slider::SetValue(float v) {
  const float before = _value;
  SetValueWithoutNotify(v);
  if (_value != before) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Limit(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (_max == _min) return 0.0f;
  return Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float t) {
  SetValue(_min + (_max - _min) * Clamp01(t));
}

bool Slider::Adjust(int steps) {
  // A vertical slider leaves left and right to moving focus.
  if (Vertical()) return false;
  if (!IsInteractable()) return true;
  float step = std::abs(_max - _min) * keyStep;
  // With whole numbers, a range of 0 to 4 gives 0.2, which would round to 0 and never move, so the
  // step is 1.
  if (_whole) step = std::max(1.0f, std::round(step));
  // A positive step moves the handle right: an inverted range and a reversed direction each flip
  // the sign, and together cancel out.
  const float sign = (_max >= _min) != Reversed() ? 1.0f : -1.0f;
  SetValue(_value + sign * step * static_cast<float>(steps));
  return true;
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int axis = Vertical() ? 1 : 0;
  if (RectTransform* fill = fillRect.get()) {
    vec2 min = fill->anchorMin(), max = fill->anchorMax();
    if (Reversed()) {
      min[axis] = 1.0f - t;
      max[axis] = 1.0f;
    } else {
      min[axis] = 0.0f;
      max[axis] = t;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.get()) {
    vec2 min = handle->anchorMin(), max = handle->anchorMax();
    min[axis] = max[axis] = Reversed() ? 1.0f - t : t;
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(vec2 position) {
  // Measured along the area the fill or the handle moves in (their parent), else the slider.
  RectTransform* area = nullptr;
  if (RectTransform* fill = fillRect.get()) area = fill->parentRect();
  if (area == nullptr) {
    if (RectTransform* handle = handleRect.get()) area = handle->parentRect();
  }
  if (area == nullptr) area = GetComponent<RectTransform>();
  if (area == nullptr) return;
  const vec2 n = area->ScreenPointToNormalized(position);
  const float t = Vertical() ? n.y : n.x;
  SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  if (IsInteractable() && isPressed()) SetFromPointer(event.position);
}

void Slider::OnPointerUp(const PointerEventData& event) {
  // Read before the base call, which may end the press; onRelease fires only if it did.
  const bool pressed = isPressed();
  Selectable::OnPointerUp(event);
  if (pressed && !isPressed()) onRelease.Invoke(_value);
}

void Slider::OnDisabled() {
  const bool pressed = isPressed();
  Selectable::OnDisabled();
  if (pressed) onRelease.Invoke(_value);
}

}  // namespace engine
