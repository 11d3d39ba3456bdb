// Paints the game's launcher icon at one size and writes it as a PNG (a build step: the icons
// installed for the desktop's menus are drawn here, at every size they are installed at).
//
//   make_icon SIZE FILE [--maskable]
//
// --maskable paints the whole square (no rounded corners, nothing transparent) with the plane
// inside the middle 80 %, for launchers that cut the icon to their own shape (a web app's
// maskable icon).
// The picture: a rounded square of evening-blue sky over green hills, with the orange propeller
// plane seen from the front in the middle of it and a warm sun behind its wing. Everything is a
// signed-distance shape, so every size is antialiased the same way.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Coverage of the inside (negative distance) of a shape, antialiased over one pixel.
float Cover(float distance, float pixel) {
  return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  const float qx = std::abs(x - cx) - hw + radius;
  const float qy = std::abs(y - cy) - hh + radius;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
         radius;
}

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// The icon at a point (x, y in -1..1, y up), `pixel` the width of one pixel in those units.
Rgba Paint(float x, float y, float pixel, bool fullBleed) {
  const Rgba clear{0, 0, 0, 0};
  const float square = fullBleed ? -1.0f : Box(x, y, 0, 0, 0.94f, 0.94f, 0.36f);
  if (square > pixel) return clear;
  const Rgba skyTop{0.22f, 0.50f, 0.86f, 1}, skyLow{0.72f, 0.87f, 0.98f, 1};
  Rgba c = Mix(skyLow, skyTop, y * 0.5f + 0.5f);
  c = Mix(c, Rgba{1.0f, 0.86f, 0.45f, 1}, Cover(Circle(x, y, 0.42f, 0.34f, 0.26f), pixel));
  const float hills = y + 0.46f - 0.10f * std::sin(x * 3.1f + 0.6f);
  c = Mix(c, Rgba{0.33f, 0.66f, 0.34f, 1}, Cover(hills, pixel));
  const float nearHills = y + 0.70f - 0.07f * std::sin(x * 4.3f - 1.0f);
  c = Mix(c, Rgba{0.24f, 0.54f, 0.28f, 1}, Cover(nearHills, pixel));

  // The plane from the front: wing, round body, fin and wheels in orange, the blur of the
  // propeller in dark navy across the nose.
  const float wing = Box(x, y, 0.0f, -0.02f, 0.74f, 0.075f, 0.07f);
  const float body = Circle(x, y, 0.0f, 0.0f, 0.21f);
  const float fin = Box(x, y, 0.0f, 0.27f, 0.045f, 0.17f, 0.04f);
  const float struts = std::min(Box(x, y, -0.17f, -0.26f, 0.025f, 0.1f, 0.02f),
                                Box(x, y, 0.17f, -0.26f, 0.025f, 0.1f, 0.02f));
  const float wheels =
      std::min(Circle(x, y, -0.19f, -0.38f, 0.075f), Circle(x, y, 0.19f, -0.38f, 0.075f));
  const float plane = std::min({wing, body, fin, struts});
  c = Mix(c, Rgba{0.11f, 0.17f, 0.30f, 1}, Cover(wheels, pixel));
  // A thin dark outline keeps the plane clear of the sun at small sizes.
  c = Mix(c, Rgba{0.11f, 0.17f, 0.30f, 1}, Cover(plane - std::max(0.02f, pixel), pixel));
  c = Mix(c, Rgba{0.98f, 0.56f, 0.16f, 1}, Cover(plane, pixel));
  c = Mix(c, Rgba{1.0f, 0.93f, 0.80f, 1}, Cover(Circle(x, y, 0.0f, 0.0f, 0.08f), pixel));
  const float blade = Box(x, y, 0.0f, 0.0f, 0.40f, 0.028f, 0.025f);
  c = Mix(c, Rgba{0.11f, 0.17f, 0.30f, 0.85f}, Cover(blade, pixel));

  c.a *= Cover(square, pixel);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc == 4 && std::string(argv[3]) == "--maskable";
  if (argc != 3 && !maskable) {
    std::fprintf(stderr, "usage: make_icon SIZE FILE [--maskable]\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "make_icon: a size from 8 to 1024, not \"%s\"\n", argv[1]);
    return 2;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float pixel = 2.0f / static_cast<float>(size);
  // A maskable icon's picture is seen through a circle of 80 % of its width: it is drawn smaller,
  // the sky and the hills going on to the edges.
  const float zoom = maskable ? 1.0f / 0.8f : 1.0f;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) * pixel - 1.0f;
      const float y = 1.0f - (static_cast<float>(py) + 0.5f) * pixel;
      const Rgba c = Paint(x * zoom, y * zoom, pixel * zoom, maskable);
      uint8_t* out =
          &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) *
                  4];
      const float channels[] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
    }
  }
  if (stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4) == 0) {
    std::fprintf(stderr, "make_icon: cannot write \"%s\"\n", argv[2]);
    return 1;
  }
  return 0;
}
