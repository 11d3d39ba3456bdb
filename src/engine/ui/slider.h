#pragma once

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A value in a range, shown by a fill and a handle and set by pressing or dragging along it.
//
// Setting the value limits it to [minValue, maxValue] (rounded with wholeNumbers), moves the
// visuals at once and notifies onValueChanged when the value changed. The fill's rectangle
// stretches from the start of its parent up to the value (its anchors follow it: anchorMax.x is
// the normalised value when left to right); the handle's anchors sit at the value.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;
  // The press that set or dragged the value has ended (the pointer went up or was cancelled, or
  // the slider went away under it), with the value it left: where a change is costly to keep,
  // keep it here and only apply it on every change.
  UiEvent<float> onRelease;

  float minValue() const { return _min; }
  float maxValue() const { return _max; }
  bool wholeNumbers() const { return _whole; }
  // The value is limited again to the new range.
  void SetRange(float min, float max, bool wholeNumbers = false);

  float value() const { return _value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // Moves the fill and the handle to the present value.
  void UpdateVisuals();

  // Steps the value by `keyStep` of the range per step (whole numbers: at least 1).
  float keyStep = 0.05f;
  bool Adjust(int steps) override;

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  void OnEnabled() override { UpdateVisuals(); }
  void OnDisabled() override;

 private:
  float Limit(float value) const;
  void SetFromPointer(vec2 position);
  bool Vertical() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  }
  bool Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }

  float _min = 0.0f;
  float _max = 1.0f;
  bool _whole = false;
  float _value = 0.0f;
};

}  // namespace engine
