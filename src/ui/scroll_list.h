#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

// A column of rows that scrolls inside a clipped viewport: the settings screen's pages.
//
// The rows are the active direct children of `content`, stacked top-down in child order, each
// at its own height. Rows that take presses are never closer than MIN_TARGET_PIXELS points on
// screen (pixels at a pixel ratio of 1, Input::pixelRatio),
// whatever the canvas scale: on a small phone screen, where a canvas unit is under a pixel, the
// rows spread out (and the list scrolls further) instead of bunching up under one finger.
//
// It scrolls three ways: it follows the keys' focus (the focused row and its neighbours are kept
// in view, so that the next row is always on screen for the arrow keys and the pad to reach),
// by ScrollBy (the page's arrow buttons), and by a drag on the list's background (a finger or the
// mouse; presses on the rows' own controls stay theirs). Laid out every frame; the viewport
// carries the RectMask that clips it, and a transparent image that takes the drags.
class ScrollList : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr float MIN_TARGET_PIXELS = 48.0f;

  engine::Ref<engine::RectTransform> viewport;
  engine::Ref<engine::RectTransform> content;
  float gap = 8.0f;  // canvas units between rows, at the least
  // Shown only while the list can scroll that way (optional).
  engine::Ref<engine::SceneObject> upButton;
  engine::Ref<engine::SceneObject> downButton;

  // Moves the rows up (positive) or down by `units` of canvas, within the list's extent.
  void ScrollBy(float units);
  void ScrollToTop() { _offset = 0.0f; }
  // Places the rows for the present canvas scale and the present scroll.
  void Relayout();

  float offset() const { return _offset; }
  // The rows' total height and the viewport's, in canvas units, as of the last layout.
  float contentHeight() const { return _contentHeight; }
  float viewportHeight() const;
  // How far the rows can scroll, in canvas units: to the first row slot from which the rest fits.
  float maxOffset() const;

  void OnDrag(const engine::PointerEventData& event) override;

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  float CanvasScale() const;
  // The index among the laid-out rows of the row that holds `control`, or -1.
  int RowOf(const engine::Selectable* control) const;
  void FollowFocus();

  // The scroll offsets of the row slots at or above / at or below `offset`.
  float SnapAtOrAbove(float offset) const;
  float SnapAtOrBelow(float offset) const;

  float _offset = 0.0f;
  float _maxOffset = 0.0f;
  float _contentHeight = 0.0f;
  // Each laid-out row's slot (its share of the list, the row centred in it) and the row's own top
  // and bottom, below the content's top, in canvas units.
  struct Span {
    engine::Transform* row;
    float slot;
    float top;
    float bottom;
  };
  std::vector<Span> _spans;
  engine::Ref<engine::Selectable> _followed;
};
