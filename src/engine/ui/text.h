#pragma once

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/graphic.h"

namespace engine {

// A line or block of text laid out in its rectangle with a TrueType font (DejaVu Sans unless
// told otherwise). Text does not turn with its rectangle: it is laid out in the rectangle's
// screen bounds, and scaled with the canvas.
class Text : public Graphic {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  std::string text;
  float fontSize = 24.0f;  // canvas units
  Anchor alignment = Anchor::UpperLeft;
  bool wrap = true;  // break lines at spaces to fit the width
  float lineSpacing = 1.0f;
  bool bold = false;
  std::shared_ptr<Font> font;  // nullptr: the default font (bold when `bold`)

  Text() { raycastTarget = false; }

  // Width and height the text needs, in canvas units (wrapped to the rectangle's width when
  // `wrap`).
  vec2 PreferredSize() const;

  void Draw(UiPainter& painter, float alpha) const override;

 private:
  TextStyle Style(float scale) const;
};

}  // namespace engine
