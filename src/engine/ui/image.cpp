#include "engine/ui/image.h"

#include <algorithm>
#include <array>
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

  UiVertex operator()(vec2 f) const { return (*this)(f, f); }
  // A point at fractions `f` of the rectangle showing the texture at fractions `t` of `uv`.
  UiVertex operator()(vec2 f, vec2 t) const {
    return {origin + alongU * f.x + alongV * f.y,
            {uv.x + uv.width * t.x, uv.y + uv.height * (1.0f - t.y)},
            color};
  }
};

// Where a sliced image's three columns (or rows) start and end: in fractions of the rectangle
// and of the texture. The borders keep their size in units; when the rectangle is too small for
// both, they shrink together so that they meet.
struct SliceStops {
  std::array<float, 4> rect;
  std::array<float, 4> texture;
};

SliceStops Stops(float lowPixels, float highPixels, float texturePixels, float pixelsPerUnit,
                 float rectUnits) {
  float low = lowPixels / pixelsPerUnit;
  float high = highPixels / pixelsPerUnit;
  if (low + high > rectUnits && low + high > 0.0f) {
    const float shrink = rectUnits / (low + high);
    low *= shrink;
    high *= shrink;
  }
  const float size = std::max(rectUnits, 1e-6f);
  return {{0.0f, low / size, 1.0f - high / size, 1.0f},
          {0.0f, lowPixels / texturePixels, 1.0f - highPixels / texturePixels, 1.0f}};
}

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

  if (type == Type::Sliced && sprite && sprite->slice().any()) {
    const Texture::Slice& slice = sprite->slice();
    const float ppu = std::max(slice.pixelsPerUnit, 1e-6f);
    const Rect local = rectTransform().rect();
    const SliceStops xs =
        Stops(slice.left, slice.right, static_cast<float>(sprite->width()), ppu, local.width);
    // Rows go upwards: the bottom border first.
    const SliceStops ys =
        Stops(slice.bottom, slice.top, static_cast<float>(sprite->height()), ppu, local.height);
    for (size_t row = 0; row < 3; ++row) {
      for (size_t col = 0; col < 3; ++col) {
        const float x0 = xs.rect[col], x1 = xs.rect[col + 1];
        const float y0 = ys.rect[row], y1 = ys.rect[row + 1];
        if (x1 <= x0 || y1 <= y0) continue;
        const float u0 = xs.texture[col], u1 = xs.texture[col + 1];
        const float v0 = ys.texture[row], v1 = ys.texture[row + 1];
        painter.DrawQuad({map({x0, y1}, {u0, v1}), map({x1, y1}, {u1, v1}), map({x1, y0}, {u1, v0}),
                          map({x0, y0}, {u0, v0})},
                         texture);
      }
    }
    return;
  }
  if (type != Type::Filled || _fillAmount >= 1.0f) {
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
