#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/graphic.h"

namespace engine {

// A picture (a texture, or a plain colour when there is none) stretched over its rectangle.
// A filled image draws only `fillAmount` of itself: a horizontal or vertical bar growing from
// one side, or a radial sweep around its centre (a round gauge, a cooldown), starting at
// `fillOrigin` and turning clockwise unless told otherwise.
class Image : public Graphic {
 public:
  // Sliced: drawn in nine parts by the sprite's slice border (Texture::Slice), so the corners
  // keep their size however large the rectangle is; a sprite with no border is drawn simple.
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.

  std::shared_ptr<Texture> sprite;  // nullptr: a plain rectangle of `color`
  Rect uvRect{0, 0, 1, 1};          // part of the texture to show (v = 0 at its top row)
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);  // clamped to [0, 1]

  void Draw(UiPainter& painter, float alpha) const override;

 private:
  float _fillAmount = 1.0f;
};

}  // namespace engine
