#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ui_painter.h"

namespace engine {

// The rectangle of a UI element, placed inside its parent's rectangle by anchors.
//
// UI space: on a screen canvas, world x and y are screen pixels with the origin at the bottom-left
// corner and y up (the space of Input's touch positions). So placing an element at a touch is
// `transform().SetPosition({touch.position, 0})`, and a child's local position is in its parent's
// units (canvas units: the canvas scales its children to the screen).
//
// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right). With both
// anchors equal the element keeps its size (sizeDelta) and sits at anchoredPosition from the
// anchor point; with anchors apart it stretches, sizeDelta being what it adds to the anchored
// span. The pivot (fractions of its own rectangle) is the point that sits at anchoredPosition and
// that rotation and scale turn about.
//
// The element's Transform holds its actual local position; this component writes it whenever an
// anchor, the pivot, the size or the anchored position is set, and whenever the UI lays the canvas
// out (each frame, before routing presses and before drawing) so that elements follow a resized
// screen. Moving the Transform directly is allowed: the anchored position follows the move.
class RectTransform : public Component {
 public:
  vec2 anchorMin() const { return _anchorMin; }
  vec2 anchorMax() const { return _anchorMax; }
  vec2 pivot() const { return _pivot; }
  vec2 sizeDelta() const { return _sizeDelta; }
  vec2 anchoredPosition() const;
  void SetAnchorMin(vec2 anchor);
  void SetAnchorMax(vec2 anchor);
  void SetAnchors(vec2 min, vec2 max);
  void SetPivot(vec2 pivot);
  void SetSizeDelta(vec2 size);
  void SetAnchoredPosition(vec2 position);
  // Stretches between the anchors with these insets: offsetMin from the anchors' bottom-left,
  // offsetMax from their top-right (negative values are inside).
  void SetOffsets(vec2 offsetMin, vec2 offsetMax);

  // Everything at once: the common way to place an element.
  void Place(vec2 anchorMin, vec2 anchorMax, vec2 anchoredPosition, vec2 sizeDelta,
             vec2 pivot = {0.5f, 0.5f});

  // The rectangle in this element's own units, relative to its pivot (x, y: its bottom-left
  // corner; y up).
  Rect rect() const;
  vec2 size() const;
  // Corners in world (screen) space: bottom-left, top-left, top-right, bottom-right.
  std::array<vec3, 4> GetWorldCorners() const;
  // Whether a screen point (y up) falls inside the rectangle, however the element is turned.
  bool ContainsScreenPoint(vec2 point) const;
  // A screen point in this rectangle's fractions (0,0 bottom-left, 1,1 top-right); not clamped.
  vec2 ScreenPointToNormalized(vec2 point) const;

  // The parent's RectTransform, or nullptr for a root (a canvas places itself).
  RectTransform* parentRect() const;

  // Writes the local position from the anchored position and the parent's present rectangle.
  // The UI calls this top-down each layout; setters call it themselves.
  void Apply();

 protected:
  void OnCreated() override { Apply(); }

 private:
  vec2 AnchorReference() const;
  void Adopt() const;  // takes over a move made directly on the Transform

  vec2 _anchorMin{0.5f, 0.5f};
  vec2 _anchorMax{0.5f, 0.5f};
  vec2 _pivot{0.5f, 0.5f};
  vec2 _sizeDelta{100.0f, 100.0f};
  mutable vec2 _anchoredPosition{0.0f};
  mutable vec2 _written{0.0f};  // the local position last written
  mutable bool _hasWritten = false;
};

}  // namespace engine
