// The UI kit's generated pictures: rounded rectangles, shadows, discs, the check mark and the
// gradient, drawn once per shape and kept.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "scenes/ui_kit.h"
#include "scenes/ui_kit_internal.h"

namespace ui_kit {

namespace {

// Generated pictures are drawn at this many pixels a canvas unit, so that they stay sharp on a
// screen larger than the reference; a side never exceeds kMaxTextureSide pixels.
constexpr float kPixelsPerUnit = 2.0f;
constexpr int kMaxTextureSide = 1536;

// Signed distance (canvas units) from a point to a rounded rectangle centred on the origin with
// half extents `half` and corner `radius`; negative inside.
float RoundedRectDistance(float x, float y, float halfW, float halfH, float radius) {
  const float qx = std::abs(x) - (halfW - radius);
  const float qy = std::abs(y) - (halfH - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Pixel dimensions for `width` x `height` canvas units, and the units one pixel covers.
struct Raster {
  int w = 1;
  int h = 1;
  float unitsPerPixel = 1.0f;
};

Raster RasterFor(float width, float height) {
  float scale = kPixelsPerUnit;
  const float longest = std::max(width, height) * scale;
  if (longest > kMaxTextureSide) scale *= kMaxTextureSide / longest;
  Raster r;
  r.w = std::max(1, static_cast<int>(std::lround(width * scale)));
  r.h = std::max(1, static_cast<int>(std::lround(height * scale)));
  r.unitsPerPixel = width / static_cast<float>(r.w);
  return r;
}

// Fills a white texture whose alpha is `coverage(x, y)` at each pixel centre, with x, y in canvas
// units from the picture's centre (y down, which does not matter for these symmetric shapes).
template <class F>
std::vector<uint8_t> WhitePixels(const Raster& r, float width, float height, const F& coverage) {
  std::vector<uint8_t> pixels(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
  for (int py = 0; py < r.h; ++py) {
    for (int px = 0; px < r.w; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) * r.unitsPerPixel - width * 0.5f;
      const float y = (static_cast<float>(py) + 0.5f) * r.unitsPerPixel - height * 0.5f;
      const float a = std::clamp(coverage(x, y, r.unitsPerPixel), 0.0f, 1.0f);
      uint8_t* p =
          &pixels[(static_cast<size_t>(py) * static_cast<size_t>(r.w) + static_cast<size_t>(px)) *
                  4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  }
  return pixels;
}

// Painted when first drawn, and let go once on the GPU.
template <class F>
std::shared_ptr<Texture> WhiteShape(float width, float height, F coverage) {
  const Raster r = RasterFor(width, height);
  return Texture::MadeOnUse(
      r.w, r.h, [r, width, height, coverage] { return WhitePixels(r, width, height, coverage); });
}

// Rounded cards and their shadows are drawn sliced (Image::Type::Sliced): their pictures hold the
// borders that must keep their shape (the corners and the edges' smoothing, with a pixel to
// spare for filtering) and a short middle that the image stretches, so one small picture serves
// every card with the same corners, however large it is drawn.
constexpr float kSliceMiddle = 2.0f;  // canvas units of middle kept between the borders

// A slice border covering `extent` units, rounded up to whole pixels.
float SliceBorder(float extent) {
  return std::ceil((extent + 1.0f / kPixelsPerUnit) * kPixelsPerUnit) / kPixelsPerUnit;
}

// The picture's side for a shape side of `side` units: the whole side when it is no longer than
// the two borders and the middle, else just those.
float SlicedSide(float side, float border) {
  return std::min(side, 2.0f * border + kSliceMiddle);
}

// Gives `texture` (a `w` x `h` unit picture) its slice: the border on each axis where the picture
// is shorter than the shape's side, none where it holds the whole side.
void SetSlice(Texture& texture, float w, float h, float fullW, float fullH, float border) {
  if (w >= fullW && h >= fullH) return;  // small enough to be drawn whole
  Texture::Slice slice;
  slice.pixelsPerUnit = static_cast<float>(texture.width()) / w;
  const float across =
      w < fullW ? border * slice.pixelsPerUnit : static_cast<float>(texture.width()) * 0.5f;
  const float down =
      h < fullH ? border * slice.pixelsPerUnit : static_cast<float>(texture.height()) * 0.5f;
  slice.left = slice.right = across;
  slice.top = slice.bottom = down;
  texture.SetSlice(slice);
}

using ShapeKey = std::tuple<int, int, int, int, int>;  // kind, width, height, radius, blur
std::map<ShapeKey, std::shared_ptr<Texture>>& ShapeCache() {
  static std::map<ShapeKey, std::shared_ptr<Texture>> cache;
  return cache;
}

ShapeKey KeyOf(int kind, float w, float h, float r, float b) {
  return {kind, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
          static_cast<int>(std::lround(r)), static_cast<int>(std::lround(b))};
}

}  // namespace

using namespace detail;

namespace detail {

// The check box's mark: the accent square with rounded corners and a white tick, in one picture
// (the toggle shows and hides a single graphic).
std::shared_ptr<Texture> CheckTexture(float size) {
  const auto key = KeyOf(3, size, size, 0, 0);
  auto& cached = ShapeCache()[key];
  if (cached) return cached;
  const Raster r = RasterFor(size, size);
  const float radius = size * 0.22f;
  const float half = size * 0.5f;
  // The tick: two strokes, short down-right then long up-right (y down).
  const engine::vec2 a{-0.26f * size, 0.02f * size};
  const engine::vec2 b{-0.07f * size, 0.20f * size};
  const engine::vec2 c{0.27f * size, -0.18f * size};
  const float stroke = size * 0.075f;
  auto segment = [](engine::vec2 p, engine::vec2 from, engine::vec2 to) {
    const engine::vec2 d = to - from;
    const float t = std::clamp(glm::dot(p - from, d) / glm::dot(d, d), 0.0f, 1.0f);
    return glm::length(p - (from + d * t));
  };
  std::vector<uint8_t> pixels(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
  for (int py = 0; py < r.h; ++py) {
    for (int px = 0; px < r.w; ++px) {
      const engine::vec2 p{(static_cast<float>(px) + 0.5f) * r.unitsPerPixel - half,
                           (static_cast<float>(py) + 0.5f) * r.unitsPerPixel - half};
      const float box = std::clamp(
          0.5f - RoundedRectDistance(p.x, p.y, half, half, radius) / r.unitsPerPixel, 0.0f, 1.0f);
      const float tickDistance = std::min(segment(p, a, b), segment(p, b, c)) - stroke;
      const float tick = std::clamp(0.5f - tickDistance / r.unitsPerPixel, 0.0f, 1.0f);
      const Color& accent = colors::kAccent;
      const float red = accent.r + (1.0f - accent.r) * tick;
      const float green = accent.g + (1.0f - accent.g) * tick;
      const float blue = accent.b + (1.0f - accent.b) * tick;
      uint8_t* q =
          &pixels[(static_cast<size_t>(py) * static_cast<size_t>(r.w) + static_cast<size_t>(px)) *
                  4];
      q[0] = static_cast<uint8_t>(std::lround(red * 255.0f));
      q[1] = static_cast<uint8_t>(std::lround(green * 255.0f));
      q[2] = static_cast<uint8_t>(std::lround(blue * 255.0f));
      q[3] = static_cast<uint8_t>(std::lround(box * 255.0f));
    }
  }
  cached = Texture::FromRGBA(r.w, r.h, pixels.data());
  return cached;
}

std::shared_ptr<Texture> GradientTexture(const Color& top, const Color& bottom) {
  constexpr int kRows = 128;
  std::vector<uint8_t> pixels(static_cast<size_t>(kRows) * 4);
  for (int y = 0; y < kRows; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(kRows - 1);
    const Color c = engine::Lerp(top, bottom, t);
    uint8_t* p = &pixels[static_cast<size_t>(y) * 4];
    p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
    p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
    p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
  }
  return Texture::FromRGBA(1, kRows, pixels.data());
}

}  // namespace detail

std::shared_ptr<Texture> RoundedRectTexture(float width, float height, float radius) {
  const float r = std::min({radius, width * 0.5f, height * 0.5f});
  // Past the corner's arc (and half a pixel of edge smoothing) every column of the middle is
  // the same, so only the borders and a short middle are drawn.
  const float border = SliceBorder(std::max(r, 0.5f / kPixelsPerUnit));
  const float w = SlicedSide(width, border);
  const float h = SlicedSide(height, border);
  auto& cached = ShapeCache()[KeyOf(0, w, h, r, 0)];
  if (cached) return cached;
  cached = WhiteShape(w, h, [=](float x, float y, float unitsPerPixel) {
    return 0.5f - RoundedRectDistance(x, y, w * 0.5f, h * 0.5f, r) / unitsPerPixel;
  });
  SetSlice(*cached, w, h, width, height, border);
  return cached;
}

std::shared_ptr<Texture> ShadowTexture(float width, float height, float radius, float blur) {
  const float r = std::min({radius, width * 0.5f, height * 0.5f});
  const float b = std::max(blur, 0.5f);
  // The fall-off reaches `b` units outside the shape; inside, it is full from max(r, 0.35 b) in.
  const float border = SliceBorder(b + std::max(r, b * 0.35f));
  const float w = SlicedSide(width + 2.0f * b, border);
  const float h = SlicedSide(height + 2.0f * b, border);
  auto& cached = ShapeCache()[KeyOf(1, w, h, r, b)];
  if (cached) return cached;
  const float shapeW = w - 2.0f * b;
  const float shapeH = h - 2.0f * b;
  cached = WhiteShape(w, h, [=](float x, float y, float) {
    const float d = RoundedRectDistance(x, y, shapeW * 0.5f, shapeH * 0.5f, r);
    // Full inside the shape's edge, falling smoothly to nothing `b` units outside it.
    const float t = std::clamp((d + b * 0.35f) / (b * 1.35f), 0.0f, 1.0f);
    const float s = t * t * (3.0f - 2.0f * t);
    return 1.0f - s;
  });
  SetSlice(*cached, w, h, width + 2.0f * b, height + 2.0f * b, border);
  return cached;
}

std::shared_ptr<Texture> DiscTexture() {
  auto& cached = ShapeCache()[KeyOf(2, 64, 64, 32, 0)];
  if (cached) return cached;
  cached = WhiteShape(64.0f, 64.0f, [](float x, float y, float unitsPerPixel) {
    return 0.5f - (std::hypot(x, y) - 32.0f) / unitsPerPixel;
  });
  return cached;
}

}  // namespace ui_kit
