#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

// The root of a screen UI, drawn over every camera. It sits on a root object with a
// RectTransform, which it sizes and places to cover the screen: its world space is screen pixels
// (origin bottom-left, y up) and its own rectangle is the screen in canvas units.
//
// Scaling from a reference resolution: the layout is designed for `referenceResolution`; on
// another screen the canvas scales by the width ratio, the height ratio, or a blend of the two
// (`matchWidthOrHeight` 0 = width, 1 = height; blended geometrically, so a screen twice as wide
// and half as high scales by 1 at 0.5). ConstantPixelSize keeps canvas units = pixels
// (× scaleFactor).
class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only
  // Canvases draw in ascending order (later ones on top, and first to get presses); equal orders
  // keep the order in which they were enabled.
  int sortOrder = 0;

  // Canvas units to screen pixels for this screen size.
  float ScaleFor(vec2 screenSize) const;
  // The scale of the last layout.
  float scale() const { return _scale; }

  // The player's interface size: every canvas that scales with the screen is this much larger
  // (1 = as designed). Takes effect at the next layout (every frame). Kept within 0.5..3.
  static void SetUserScale(float scale);
  static float userScale();
  // Sizes the canvas to the screen and lays out every RectTransform below it, top-down.
  void Layout(vec2 screenSize);

  // Enabled canvases, in drawing order.
  static std::vector<Canvas*> ActiveCanvases();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  RectTransform& Rect();
  float _scale = 1.0f;
  uint64_t _enabledOrder = 0;
};

}  // namespace engine
