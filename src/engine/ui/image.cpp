#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Maps points given as fractions of the rectangle (u right, v up) to painter vertices.
struct Mapper {
  vec2 origin, alongU, alongV;  // painter space
  Rect uv;
  Color color;

  UiVertex operator()(vec2 f) const {
    return {origin + alongU * f.x + alongV * f.y,
            {uv.x + uv.width * f.x, uv.y + uv.height * (1.0f - f.y)},
            color};
  }
};

// The point where the ray from the centre at `angle` (radians, 0 along +u, counter-clockwise)
// leaves the rectangle, as fractions of it.
vec2 EdgePoint(float angle) {
  const vec2 d(std::cos(angle), std::sin(angle));
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return vec2(0.5f) + 0.5f * d / m;
}

}  // namespace

void Image::SetFillAmount(float amount) {
  _fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

void Image::Draw(UiPainter& painter, float alpha) const {
  const Color c = ClampColor(DrawColor(), alpha);
  if (c.a <= 0.0f) return;
  const float h = painter.screenSize().y;
  const auto corners = rectTransform().GetWorldCorners();  // bl, tl, tr, br
  const vec2 bl = ToPainter(vec2(corners[0]), h);
  Mapper map{bl, ToPainter(vec2(corners[3]), h) - bl, ToPainter(vec2(corners[1]), h) - bl, uvRect,
             c};
  const auto& texture = sprite ? sprite : Texture::White();

  auto quad = [&](vec2 min, vec2 max) {
    painter.DrawQuad(
        {map({min.x, max.y}), map({max.x, max.y}), map({max.x, min.y}), map({min.x, min.y})},
        texture);
  };

  if (type == Type::Simple || _fillAmount >= 1.0f) {
    quad({0, 0}, {1, 1});
    return;
  }
  const float f = _fillAmount;
  if (f <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1) {
        quad({1.0f - f, 0.0f}, {1.0f, 1.0f});
      } else {
        quad({0.0f, 0.0f}, {f, 1.0f});
      }
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1) {
        quad({0.0f, 1.0f - f}, {1.0f, 1.0f});
      } else {
        quad({0.0f, 0.0f}, {1.0f, f});
      }
      return;
    case FillMethod::Radial360: {
      static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2,
                                          kPi};  // bottom, right, top, left
      const float start = kStart[std::clamp(fillOrigin, 0, 3)];
      const float sweep = 2.0f * kPi * f * (fillClockwise ? -1.0f : 1.0f);
      // Fan from the centre through the edge points, breaking at every corner it passes.
      std::vector<float> angles{start};
      const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
      std::vector<float> cornersPassed;
      for (int k = -12; k <= 12; ++k) {
        const float a = kPi / 4 + static_cast<float>(k) * kPi / 2;
        if (a > lo && a < hi) cornersPassed.push_back(a);
      }
      if (fillClockwise) std::reverse(cornersPassed.begin(), cornersPassed.end());
      angles.insert(angles.end(), cornersPassed.begin(), cornersPassed.end());
      angles.push_back(start + sweep);
      std::vector<UiVertex> triangles;
      triangles.reserve((angles.size() - 1) * 3);
      const UiVertex centre = map({0.5f, 0.5f});
      for (size_t i = 0; i + 1 < angles.size(); ++i) {
        triangles.push_back(centre);
        triangles.push_back(map(EdgePoint(angles[i])));
        triangles.push_back(map(EdgePoint(angles[i + 1])));
      }
      painter.DrawTriangles(triangles, texture);
      return;
    }
  }
}

}  // namespace engine
