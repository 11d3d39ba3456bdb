// The flight screen's pictures, drawn once per build: white shapes with soft edges (coloured by
// the image's colour) and a few coloured ones where a component overwrites the image's colour.
#include "scenes/flight_hud_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/texture.h"
#include "scenes/ui_kit.h"

namespace flight_hud_pictures {

using namespace engine;
namespace colors = ui_kit::colors;

namespace {

// A square picture whose every pixel is `paint` at its centre (coordinates -1..1, y up), the
// returned colour's alpha being the coverage.
std::vector<uint8_t> PaintPixels(int size, const std::function<Color(vec2)>& paint) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const vec2 p{(x + 0.5f) / size * 2.0f - 1.0f, 1.0f - (y + 0.5f) / size * 2.0f};
      const Color c = paint(p);
      uint8_t* out =
          &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                  4];
      const float channels[] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return pixels;
}

// Painted when first shown: the pause, failure and hint pictures of a flight that never shows
// them cost nothing, and none keeps its pixels once on the GPU.
std::shared_ptr<Texture> Paint(int size, std::function<Color(vec2)> paint) {
  return Texture::MadeOnUse(size, size,
                            [size, paint = std::move(paint)] { return PaintPixels(size, paint); });
}

// Coverage of the inside of a signed distance (negative inside), antialiased over `edge`.
float Cover(float distance, float edge) {
  return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

float RingDistance(vec2 p, float inner, float outer) {
  const float r = glm::length(p);
  return std::max(inner - r, r - outer);
}

float BoxDistance(vec2 p, vec2 centre, vec2 half, float radius) {
  const vec2 q = glm::abs(p - centre) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

Color Coverage(float alpha) {
  return {1, 1, 1, alpha};
}
Color Tinted(const Color& color, float alpha) {
  return {color.r, color.g, color.b, color.a * alpha};
}

}  // namespace

std::shared_ptr<Texture> RingTexture(float inner, float outer, const Color& color) {
  return Paint(192,
               [=](vec2 p) { return Tinted(color, Cover(RingDistance(p, inner, outer), 0.02f)); });
}

std::shared_ptr<Texture> DiscTexture(const Color& color, float radius) {
  return Paint(128, [=](vec2 p) { return Tinted(color, Cover(glm::length(p) - radius, 0.03f)); });
}

// A fuel can: a rounded body with a handle cut-out and a spout.
std::shared_ptr<Texture> FuelCanTexture() {
  return Paint(128, [](vec2 p) {
    const float body = BoxDistance(p, {-0.05f, -0.12f}, {0.52f, 0.66f}, 0.14f);
    const float handle = BoxDistance(p, {-0.18f, 0.34f}, {0.2f, 0.08f}, 0.06f);
    const float spout = BoxDistance(p, {0.58f, 0.6f}, {0.1f, 0.24f}, 0.05f);
    const float shape = std::min(std::max(body, -handle), spout);
    return Coverage(Cover(shape, 0.04f));
  });
}

// The game's badge: a propeller plane seen from the front over a round sky.
std::shared_ptr<Texture> BadgeTexture() {
  return Paint(256, [](vec2 p) {
    const float disc = glm::length(p) - 0.96f;
    if (disc > 0.02f) return Color{0, 0, 0, 0};
    const Color sky = Lerp(colors::kSkyBottom, colors::kSkyTop, p.y * 0.5f + 0.5f);
    const float wing = BoxDistance(p, {0.0f, -0.02f}, {0.72f, 0.07f}, 0.06f);
    const float body = glm::length((p - vec2(0.0f, 0.0f)) / vec2(1.0f, 0.9f)) - 0.2f;
    const float tail = BoxDistance(p, {0.0f, 0.24f}, {0.04f, 0.16f}, 0.03f);
    const float wheels =
        std::min(glm::length(p - vec2(-0.2f, -0.36f)), glm::length(p - vec2(0.2f, -0.36f))) - 0.07f;
    const float plane = std::min(std::min(wing, body), std::min(tail, wheels));
    const float blade = BoxDistance(p, {0.0f, 0.0f}, {0.34f, 0.025f}, 0.02f);
    Color c = Lerp(sky, colors::kAccent, Cover(plane, 0.015f));
    c = Lerp(c, colors::kInk, Cover(blade, 0.015f));
    c = Lerp(c, Color{1, 1, 1, 1}, Cover(RingDistance(p, 0.88f, 0.96f), 0.015f));
    c.a = Cover(disc, 0.02f);
    return c;
  });
}

// The steering hint: a finger press with the stick's reach around it and four arrows.
std::shared_ptr<Texture> SteerHintTexture() {
  return Paint(160, [](vec2 p) {
    float d = RingDistance(p, 0.62f, 0.7f);
    d = std::min(d, glm::length(p) - 0.22f);
    for (int i = 0; i < 4; ++i) {
      const float a = static_cast<float>(i) * kPi * 0.5f;
      const vec2 dir{std::cos(a), std::sin(a)};
      const vec2 side{-dir.y, dir.x};
      // A small triangle pointing outwards, between the press and the ring.
      const vec2 q{glm::dot(p, dir) - 0.44f, glm::dot(p, side)};
      const float tri = std::max(std::abs(q.y) * 1.4f + q.x - 0.1f, -q.x - 0.1f);
      d = std::min(d, tri);
    }
    return Coverage(Cover(d, 0.03f));
  });
}

// A phone held in landscape and tilted, for the tilt interface's hint.
std::shared_ptr<Texture> TiltHintTexture() {
  return Paint(160, [](vec2 p) {
    const float a = 0.35f;
    const vec2 q{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    const float outline = std::max(BoxDistance(q, {0, 0}, {0.78f, 0.42f}, 0.1f),
                                   -BoxDistance(q, {0, 0}, {0.66f, 0.32f}, 0.04f));
    return Coverage(Cover(outline, 0.03f));
  });
}

}  // namespace flight_hud_pictures
