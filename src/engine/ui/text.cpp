/*
 * Turns a component's settings into a TextStyle and hands the text to a UiPainter, either to
 * measure it at scale 1 or to draw it at the rectangle's on-screen scale.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

TextStyle Text::Style(float scale) const {
  TextStyle style;
  style.size = fontSize * scale;
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  style.font = font ? font : (bold ? Font::DefaultBold() : Font::Default());
  const int a = static_cast<int>(alignment);
  // Anchor counts along rows of three: MiddleRight is 5, so 5 % 3 = 2 is Right and 5 / 3 = 1 is
  // Middle.
  style.align = a % 3 == 0 ? TextAlign::Left : (a % 3 == 1 ? TextAlign::Center : TextAlign::Right);
  style.verticalAlign =
      a / 3 == 0 ? TextVAlign::Top : (a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom);
  return style;
}

vec2 Text::PreferredSize() const {
  UiPainter measurer;
  return measurer.MeasureText(text, Style(1.0f), wrap ? rectTransform().size().x : 0.0f);
}

void Text::Draw(UiPainter& painter, float alpha) const {
  if (text.empty()) return;
  TextStyle style = Style(1.0f);
  style.color = ClampColor(DrawColor(), alpha);
  if (style.color.a <= 0.0f || !style.font) return;
  const float h = painter.screenSize().y;
  const auto corners = rectTransform().GetWorldCorners();
  vec2 min(1e30f), max(-1e30f);
  for (const vec3& c : corners) {
    const vec2 p = ToPainter(vec2(c), h);
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  const float width = rectTransform().size().x;
  // Screen length of the edge over its layout width: 300 over 200 gives 1.5, so size 24 draws at
  // 36.
  const float scale = width > 0.0f ? glm::length(vec2(corners[3] - corners[0])) / width : 1.0f;
  style.size = fontSize * scale;
  painter.DrawText(text, {min.x, min.y, max.x - min.x, max.y - min.y}, style);
}

}  // namespace engine
