#include "scenes/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "airplane/key_button.h"
#include "audio/button_sound.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"

namespace ui_kit {

using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Slider;
using engine::Text;
using engine::Texture;
using engine::Toggle;
using engine::Transform;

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
std::shared_ptr<Texture> WhiteShape(float width, float height, F&& coverage) {
  const Raster r = RasterFor(width, height);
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
  return Texture::FromRGBA(r.w, r.h, pixels.data());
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

Text& AddText(RectTransform& rect, const std::string& text, float size, const Color& color,
              Text::Anchor alignment, bool bold, bool wrap) {
  auto& label = rect.sceneObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.bold = bold;
  label.wrap = wrap;
  return label;
}

struct KindColors {
  Color face;
  Color text;
};
KindColors ColorsOf(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Primary:
      return {colors::kAccent, colors::kLight};
    case ButtonKind::Quiet:
      return {colors::kQuiet, colors::kInk};
    case ButtonKind::Danger:
      return {colors::kDanger, colors::kLight};
    case ButtonKind::Secondary:
      break;
  }
  return {colors::kSky, colors::kLight};
}

// Shadow below a card or button: offset a little downwards, soft on every side.
constexpr float kShadowBlur = 10.0f;
constexpr float kShadowDrop = 5.0f;

engine::Image& AddShadow(Scene& scene, Transform& parent, vec2 size, float radius) {
  auto& rect = MakeElement(
      scene, "Shadow", parent,
      Centered({0.0f, -kShadowDrop}, {size.x + 2.0f * kShadowBlur, size.y + 2.0f * kShadowBlur}));
  Image& shadow =
      AddImage(rect, colors::kShadow, ShadowTexture(size.x, size.y, radius, kShadowBlur));
  shadow.raycastTarget = false;
  return shadow;
}

}  // namespace

Placement At(vec2 anchor, vec2 position, vec2 size) {
  return {anchor, anchor, position, size, anchor};
}

Placement Centered(vec2 position, vec2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size, {0.5f, 0.5f}};
}

Placement Fill(float inset) {
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}, {0.5f, 0.5f}};
}

engine::Canvas& MakeCanvas(Scene& scene, const std::string& name, int sortOrder) {
  engine::SceneObject& object = scene.CreateObject(name);
  object.AddComponent<RectTransform>();
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = kReferenceResolution;
  // Leaning towards the height keeps wide phone screens from shrinking the text.
  canvas.matchWidthOrHeight = 0.7f;
  canvas.sortOrder = sortOrder;
  return canvas;
}

RectTransform& MakeElement(Scene& scene, const std::string& name, Transform& parent,
                           const Placement& placement) {
  auto& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
  rect.Place(placement.anchorMin, placement.anchorMax, placement.position, placement.size,
             placement.pivot);
  return rect;
}

Image& AddImage(RectTransform& rect, const Color& color, std::shared_ptr<Texture> sprite) {
  auto& image = rect.sceneObject().AddComponent<Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  return image;
}

Image& MakeBackdrop(Scene& scene, const std::string& name, Transform& parent, const Color& color) {
  return AddImage(MakeElement(scene, name, parent, Fill()), color);
}

Image& MakeGradient(Scene& scene, const std::string& name, Transform& parent, const Color& top,
                    const Color& bottom) {
  Image& image = AddImage(MakeElement(scene, name, parent, Fill()), {1, 1, 1, 1},
                          GradientTexture(top, bottom));
  image.raycastTarget = false;
  return image;
}

Panel MakePanel(Scene& scene, const std::string& name, Transform& parent,
                const Placement& placement, const Color& color, float padding) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  const vec2 size = placement.size;
  AddShadow(scene, rect.transform(), size, kCornerRadius);
  auto& faceRect = MakeElement(scene, "Face", rect.transform(), Fill());
  Image& face = AddImage(faceRect, color, RoundedRectTexture(size.x, size.y, kCornerRadius));
  RectTransform& content = MakeElement(scene, "Content", rect.transform(), Fill(padding));
  return {rect, face, content};
}

Text& MakeTitle(Scene& scene, const std::string& name, Transform& parent, const std::string& text,
                const Placement& placement, const Color& color, Text::Anchor alignment) {
  return AddText(MakeElement(scene, name, parent, placement), text, kTitleSize, color, alignment,
                 true, false);
}

Text& MakeHeading(Scene& scene, const std::string& name, Transform& parent, const std::string& text,
                  const Placement& placement, const Color& color, Text::Anchor alignment) {
  return AddText(MakeElement(scene, name, parent, placement), text, kHeadingSize, color, alignment,
                 true, false);
}

Text& MakeBody(Scene& scene, const std::string& name, Transform& parent, const std::string& text,
               const Placement& placement, const Color& color, Text::Anchor alignment) {
  Text& body = AddText(MakeElement(scene, name, parent, placement), text, kBodySize, color,
                       alignment, false, true);
  body.lineSpacing = 1.15f;
  return body;
}

ButtonParts MakeButton(Scene& scene, const std::string& name, Transform& parent,
                       const std::string& label, const Placement& placement, ButtonKind kind,
                       bool clickSound) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  const vec2 size = placement.size;
  const float radius = std::min(kCornerRadius, size.y * 0.5f);
  AddShadow(scene, rect.transform(), size, radius);
  const KindColors look = ColorsOf(kind);
  auto& faceRect = MakeElement(scene, "Face", rect.transform(), Fill());
  Image& face = AddImage(faceRect, look.face, RoundedRectTexture(size.x, size.y, radius));
  auto& labelRect = MakeElement(scene, "Label", rect.transform(), Fill(8.0f));
  Text& text = AddText(labelRect, label, kButtonTextSize, look.text, Text::Anchor::MiddleCenter,
                       true, false);

  auto& button = rect.sceneObject().AddComponent<Button>();
  button.targetGraphic = &face;
  button.highlightedColor = {0.93f, 0.95f, 1.0f, 1};
  button.pressedColor = {0.80f, 0.82f, 0.86f, 1};
  button.disabledColor = {0.85f, 0.85f, 0.85f, 0.6f};
  if (clickSound) AddClickSound(button);
  return {button, face, text};
}

void AddClickSound(Button& button) {
  auto& sound = button.sceneObject().AddComponent<ButtonSound>();
  sound.sound = ClickClip();
  button.onClick.AddListener(&sound, static_cast<void (ButtonSound::*)()>(&ButtonSound::PlaySound));
}

void AddClickSound(Toggle& toggle) {
  auto& sound = toggle.sceneObject().AddComponent<ButtonSound>();
  sound.sound = ClickClip();
  // Clicks when switched on only: a choice in a group then clicks once, not once for the
  // toggle going off and again for the one going on.
  toggle.onValueChanged.AddListener(
      &sound, static_cast<void (ButtonSound::*)(bool)>(&ButtonSound::PlaySound));
}

void AddBackKey(Button& button) {
  button.sceneObject().AddComponent<KeyButton>().axis = {"Cancel"};
  button.isBackControl = true;  // and the pad's B
}

engine::SceneObject& MakeSoundFxSource(Scene& scene) {
  engine::SceneObject& object = scene.CreateObject(ButtonSound::SOUND_FX_OBJECT);
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetVolume(0.8f);
  return object;
}

engine::AudioClipPtr ClickClip() {
  static const engine::AudioClipPtr clip = [] {
    engine::SynthTrack track(0.09f, 5);
    track.AddSweep(0.0f, 0.04f, 1800.0f, 900.0f, engine::Waveform::Triangle, 0.35f,
                   {0.001f, 0.025f, 0.1f, 0.03f});
    track.AddNoiseBurst(0.0f, 0.015f, 0.12f, {0.001f, 0.01f, 0.0f, 0.0f}, 0.5f);
    return track.Build("UiClick");
  }();
  return clip;
}

ToggleParts MakeToggle(Scene& scene, const std::string& name, Transform& parent,
                       const std::string& label, const Placement& placement, bool isOn,
                       const Color& labelColor, bool clickSound) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  // The row itself takes the presses: a transparent image over its whole rectangle.
  AddImage(rect, {1, 1, 1, 0});
  // A row of fixed height fits its box to it; a row stretched over its parent takes the usual box.
  const bool fixedHeight = placement.anchorMin.y == placement.anchorMax.y;
  const float boxSize = fixedHeight ? std::clamp(placement.size.y - 4.0f, 16.0f, 44.0f) : 40.0f;
  auto& boxRect = MakeElement(scene, "Box", rect.transform(),
                              At({0.0f, 0.5f}, {0.0f, 0.0f}, {boxSize, boxSize}));
  Image& box = AddImage(boxRect, colors::kTrack, RoundedRectTexture(boxSize, boxSize, 10.0f));
  box.raycastTarget = false;
  auto& checkRect = MakeElement(scene, "Checkmark", boxRect.transform(), Fill(3.0f));
  Image& check = AddImage(checkRect, {1, 1, 1, 1}, CheckTexture(boxSize - 6.0f));
  check.raycastTarget = false;
  auto& labelRect = MakeElement(
      scene, "Label", rect.transform(),
      {{0, 0}, {1, 1}, {(boxSize + 16.0f) * 0.5f, 0}, {-(boxSize + 16.0f), 0}, {0.5f, 0.5f}});
  Text& text =
      AddText(labelRect, label, kBodySize, labelColor, Text::Anchor::MiddleLeft, false, false);

  auto& toggle = rect.sceneObject().AddComponent<Toggle>();
  toggle.targetGraphic = &box;  // the box shows hover and press
  toggle.graphic = &check;
  toggle.SetIsOnWithoutNotify(isOn);
  if (clickSound) AddClickSound(toggle);
  return {toggle, box, check, text};
}

SliderParts MakeSlider(Scene& scene, const std::string& name, Transform& parent,
                       const Placement& placement) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  const vec2 size = placement.size;
  // The whole rectangle takes presses, not only the thin track.
  AddImage(rect, {1, 1, 1, 0});
  const float trackHeight = 12.0f;
  const float handleSize = std::min(36.0f, size.y);
  auto& trackRect = MakeElement(scene, "Track", rect.transform(),
                                {{0, 0.5f}, {1, 0.5f}, {0, 0}, {-handleSize, trackHeight}});
  Image& track = AddImage(trackRect, colors::kTrack,
                          RoundedRectTexture(size.x - handleSize, trackHeight, trackHeight * 0.5f));
  track.raycastTarget = false;
  auto& fillRect = MakeElement(scene, "Fill", trackRect.transform(),
                               {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  Image& fill = AddImage(fillRect, colors::kAccent,
                         RoundedRectTexture(trackHeight, trackHeight, trackHeight * 0.5f));
  fill.raycastTarget = false;
  auto& handleArea = MakeElement(scene, "HandleArea", rect.transform(),
                                 {{0, 0}, {1, 1}, {0, 0}, {-handleSize, 0}});
  auto& handleRect = MakeElement(scene, "Handle", handleArea.transform(),
                                 {{0, 0.5f}, {0, 0.5f}, {0, 0}, {handleSize, handleSize}});
  AddShadow(scene, handleRect.transform(), {handleSize, handleSize}, handleSize * 0.5f);
  auto& knobRect = MakeElement(scene, "Knob", handleRect.transform(), Fill());
  Image& handle = AddImage(knobRect, {1, 1, 1, 1}, DiscTexture());
  handle.raycastTarget = false;

  auto& slider = rect.sceneObject().AddComponent<Slider>();
  slider.targetGraphic = &handle;
  slider.fillRect = &fillRect;
  slider.handleRect = &handleRect;
  return {slider, track, fill, handle};
}

std::shared_ptr<Texture> RoundedRectTexture(float width, float height, float radius) {
  auto& cached = ShapeCache()[KeyOf(0, width, height, radius, 0)];
  if (cached) return cached;
  const float r = std::min({radius, width * 0.5f, height * 0.5f});
  cached = WhiteShape(width, height, [=](float x, float y, float unitsPerPixel) {
    return 0.5f - RoundedRectDistance(x, y, width * 0.5f, height * 0.5f, r) / unitsPerPixel;
  });
  return cached;
}

std::shared_ptr<Texture> ShadowTexture(float width, float height, float radius, float blur) {
  auto& cached = ShapeCache()[KeyOf(1, width, height, radius, blur)];
  if (cached) return cached;
  const float r = std::min({radius, width * 0.5f, height * 0.5f});
  const float b = std::max(blur, 0.5f);
  cached = WhiteShape(width + 2.0f * b, height + 2.0f * b, [=](float x, float y, float) {
    const float d = RoundedRectDistance(x, y, width * 0.5f, height * 0.5f, r);
    // Full inside the shape's edge, falling smoothly to nothing `b` units outside it.
    const float t = std::clamp((d + b * 0.35f) / (b * 1.35f), 0.0f, 1.0f);
    const float s = t * t * (3.0f - 2.0f * t);
    return 1.0f - s;
  });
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
