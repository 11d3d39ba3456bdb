// The UI kit's layout pieces: placements, canvases, elements, images, panels and texts.
#include "scenes/ui_kit.h"

#include "scenes/ui_kit_internal.h"
#include "ui/fit_in_parent.h"

namespace ui_kit {

using namespace detail;

namespace detail {

// Gives an existing element its Text. The title, heading and body builders and the button and
// toggle labels all come through here, so a change reaches every text of the kit.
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

// Shadow below a card or button: offset a little downwards, soft on every side.
constexpr float kShadowBlur = 10.0f;
// Subtracted from y below, since y runs upwards.
constexpr float kShadowDrop = 5.0f;

// For a 100 x 50 face the picture is 120 x 70, centred 5 lower, so it reaches 15 past the bottom
// edge but only 5 past the top. Callers add it before the face. It ignores presses, or the soft
// rim would react outside the visible card.
engine::Image& AddShadow(Scene& scene, Transform& parent, vec2 size, float radius) {
  auto& rect = MakeElement(
      scene, "Shadow", parent,
      Centered({0.0f, -kShadowDrop}, {size.x + 2.0f * kShadowBlur, size.y + 2.0f * kShadowBlur}));
  Image& shadow =
      AddImage(rect, colors::kShadow, ShadowTexture(size.x, size.y, radius, kShadowBlur));
  shadow.raycastTarget = false;
  return shadow;
}

}  // namespace detail

// Both anchors are the same point, so `size` is the real size. The pivot follows the anchor: {1,
// 0} with position {0, 0} puts the bottom right corner in the parent's bottom right corner.
Placement At(vec2 anchor, vec2 position, vec2 size) {
  return {anchor, anchor, position, size, anchor};
}

Placement Centered(vec2 position, vec2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size, {0.5f, 0.5f}};
}

// With the anchors at opposite corners, `size` is added to the parent's size. An inset of 24 gives
// -48, so a parent 400 wide yields 352, with 24 free on either side.
Placement Fill(float inset) {
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}, {0.5f, 0.5f}};
}

// The object is made without a parent, so the canvas is the root the other builders work under.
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

// A null `sprite` gives a flat colour. A texture with slice borders is drawn sliced, so its
// corners keep their shape when the element is stretched.
Image& AddImage(RectTransform& rect, const Color& color, std::shared_ptr<Texture> sprite) {
  auto& image = rect.sceneObject().AddComponent<Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  // Asks `image.sprite`, because the parameter is empty after the move above.
  if (image.sprite && image.sprite->slice().any()) image.type = Image::Type::Sliced;
  return image;
}

Image& MakeBackdrop(Scene& scene, const std::string& name, Transform& parent, const Color& color) {
  return AddImage(MakeElement(scene, name, parent, Fill()), color);
}

// The image is white so that the gradient's own colours show unchanged. It takes no presses,
// unlike the backdrop, which leaves that on.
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
  // A card of fixed size shrinks where a small screen or a large interface would cut it off.
  if (placement.anchorMin == placement.anchorMax) rect.sceneObject().AddComponent<FitInParent>();
  AddShadow(scene, rect.transform(), size, kCornerRadius);
  auto& faceRect = MakeElement(scene, "Face", rect.transform(), Fill());
  Image& face = AddImage(faceRect, color, RoundedRectTexture(size.x, size.y, kCornerRadius));
  RectTransform& content = MakeElement(scene, "Content", rect.transform(), Fill(padding));
  return {rect, face, content};
}

// Titles and headings don't wrap, so the text has to fit the width of its placement on one line.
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
  // Body text is the kind that wraps, so it alone gets looser lines.
  body.lineSpacing = 1.15f;
  return body;
}

}  // namespace ui_kit
