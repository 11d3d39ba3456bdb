#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ui_painter.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "support/ui_sampling.h"
#include "ui_fixture.h"

namespace {

using engine::Image;
using engine::UiPainter;
using engine::vec2;

// The area a recording covers (in painter pixels), and its centre of area.
struct Coverage {
  float area = 0;
  vec2 centroid{0};
};

Coverage Cover(const UiPainter& painter) {
  Coverage c;
  const auto& v = painter.vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
    const float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    c.area += area;
    c.centroid += area * (a + b + d) / 3.0f;
  }
  if (c.area > 0) c.centroid /= c.area;
  return c;
}

class DrawingTest : public test::UiTest {
 protected:
  UiPainter Paint() {
    UiPainter painter;
    painter.SetScreenSize({800, 600});
    ui.Draw(painter);
    return painter;
  }
};

// A filled image draws its fill amount of itself: the sweep of a radial fill from its origin,
// clockwise or not, and a bar from its side.
TEST_F(DrawingTest, FillDrawsItsAmount) {
  Image& image = ImageAt("Gauge", {400, 300}, {200, 200});  // painter x 300..500, y 200..400
  image.type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    vec2 centroidSide;  // sign of the covered part's centre from the image centre (painter axes)
  };
  using M = Image::FillMethod;
  const Case cases[] = {
      {M::Radial360, 0, true, 0.25f, {-1, 1}},   // from the bottom, clockwise: the bottom-left
                                                 // quarter
      {M::Radial360, 0, false, 0.25f, {1, 1}},   // anticlockwise: bottom-right
      {M::Radial360, 2, true, 0.125f, {1, -1}},  // from the top: to the top-right corner
      {M::Radial360, 1, true, 0.5f, {0, 1}},     // from the right: the lower half
      {M::Radial360, 3, true, 0.75f, {1, -1}},
      {M::Horizontal, 0, true, 0.3f, {-1, 0}},
      {M::Horizontal, 1, true, 0.3f, {1, 0}},
      {M::Vertical, 0, true, 0.6f, {0, 1}},
  };
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.amount);
    const Coverage cover = Cover(Paint());
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                    << c.origin << " amount " << c.amount);
    EXPECT_NEAR(cover.area, 40000.0f * c.amount, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
      const float offset = cover.centroid[axis] - (axis == 0 ? 400.0f : 300.0f);
      if (c.centroidSide[axis] == 0) {
        EXPECT_NEAR(offset, 0.0f, 0.5f);
      } else {
        EXPECT_GT(offset * c.centroidSide[axis], 10.0f);
      }
    }
  }
  image.SetFillAmount(0.0f);
  EXPECT_EQ(Paint().vertices().size(), 0u);
  image.SetFillAmount(7.0f);  // clamped
  EXPECT_EQ(image.fillAmount(), 1.0f);
  EXPECT_NEAR(Cover(Paint()).area, 40000.0f, 1.0f);
}

// A sliced image keeps its sprite's border at its size and stretches the rest; borders too wide
// for the rectangle shrink together, and a sprite with no border is drawn whole.
TEST_F(DrawingTest, SlicedImageKeepsItsBorders) {
  // 10 x 6 texels, each holding its own column and row.
  std::vector<uint8_t> pixels;
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 10; ++col) {
      pixels.insert(pixels.end(), {static_cast<uint8_t>(col), static_cast<uint8_t>(row), 0, 255});
    }
  }
  auto sprite = engine::Texture::FromRGBA(10, 6, pixels.data());
  engine::Texture::Slice slice;
  slice.left = 3;
  slice.right = 2;
  slice.top = 1;
  slice.bottom = 2;
  slice.pixelsPerUnit = 2;  // the borders are 1.5, 1, 0.5 and 1 canvas units
  sprite->SetSlice(slice);
  Image& image = ImageAt("Card", {400, 300}, {200, 100});  // painter x 300..500, y 250..350
  image.sprite = sprite;
  image.type = Image::Type::Sliced;
  auto texelAt = [&](vec2 p) {
    const auto texel = test::SampleRecording(Paint(), p);
    EXPECT_TRUE(texel.has_value()) << p.x << ", " << p.y;
    return texel ? vec2((*texel)[0], (*texel)[1]) : vec2(-1);
  };
  struct Case {
    vec2 at;
    vec2 texel;  // column and row
  };
  const Case cases[] = {
      {{300.2f, 250.2f}, {0, 0}}, {{301.2f, 250.2f}, {2, 0}},  // the top-left corner, as it is
      {{499.8f, 349.8f}, {9, 5}}, {{499.2f, 349.2f}, {8, 4}},  // the bottom-right corner
      {{499.8f, 300.0f}, {9, 2}},                              // the right edge, stretched down
  };
  for (const Case& c : cases) EXPECT_EQ(texelAt(c.at), c.texel) << c.at.x << ", " << c.at.y;
  const vec2 middle = texelAt({400, 300});  // somewhere in the stretched middle
  EXPECT_GE(middle.x, 3);
  EXPECT_LE(middle.x, 7);
  EXPECT_GE(middle.y, 1);
  EXPECT_LE(middle.y, 3);

  // 2 units wide: the 1.5 + 1 unit borders shrink to fit and the middle columns are not shown.
  image.rectTransform().SetSizeDelta({2, 100});
  for (float x = 399.05f; x < 401.0f; x += 0.1f) {
    const float col = texelAt({x, 300}).x;
    EXPECT_TRUE(col < 3 || col >= 8) << x << " shows column " << col;
  }

  image.rectTransform().SetSizeDelta({200, 100});
  image.sprite = engine::Texture::FromRGBA(10, 6, pixels.data());  // no border: drawn whole
  EXPECT_EQ(texelAt({400.5f, 300.5f}), vec2(5, 3));
  EXPECT_EQ(Paint().vertices().size(), 6u);
}

// What is drawn: a child over its parent, colours times the canvas groups' alphas, nothing for
// a transparent group or an inactive object, and text inside its box with the real font.
TEST_F(DrawingTest, DrawsInTreeOrderWithGroupAlpha) {
  Image& panel = ImageAt("Panel", {400, 300}, {400, 300});
  panel.color = {0, 0, 1, 1};
  auto& group = panel.sceneObject().AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0.5f);
  Image& dot = ImageAt("Dot", {400, 300}, {10, 10}, &panel.transform());
  dot.color = {1, 0, 0, 0.5f};
  auto& label = Element("Label", &panel.transform(), {0, 1}, {1, 1}, {0, -25}, {0, 50});
  auto& text = label.sceneObject().AddComponent<engine::Text>();
  text.text = "Fuel";
  text.alignment = engine::Text::Anchor::MiddleCenter;

  UiPainter painter = Paint();
  const auto& v = painter.vertices();
  ASSERT_GE(v.size(), 12u + 4u * 6u);
  EXPECT_EQ(v[0].color, (engine::Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(v[6].color, (engine::Color{1, 0, 0, 0.25f}));
  // The label's glyphs lie in the top strip of the panel (painter y 150..200).
  for (size_t i = 12; i < v.size(); ++i) {
    EXPECT_GT(v[i].position.y, 150.0f);
    EXPECT_LT(v[i].position.y, 200.0f);
    EXPECT_GT(v[i].position.x, 300.0f);
    EXPECT_LT(v[i].position.x, 500.0f);
  }

  dot.sceneObject().SetActive(false);
  EXPECT_EQ(Paint().vertices().size(), v.size() - 6);
  group.SetAlpha(0.0f);
  EXPECT_EQ(Paint().vertices().size(), 0u);
}

// A mask clips what lies below it, for drawing and for presses, but not its own picture; masks
// nest by intersection.
TEST_F(DrawingTest, MaskClipsWhatLiesBelowIt) {
  // Children are placed from their parent's bottom-left corner.
  Image& view = ImageAt("View", {400, 300}, {200, 100});  // x 300..500, y 250..350
  view.sceneObject().AddComponent<engine::RectMask>();
  Image& content = ImageAt("Content", {100, 50}, {100, 400}, &view.transform());  // x 350..450
  Image& inner = ImageAt("Inner", {100, 200}, {100, 100}, &content.transform());  // x 400..500
  inner.sceneObject().AddComponent<engine::RectMask>();
  ImageAt("Deep", {50, 50}, {300, 300}, &inner.transform());

  const UiPainter painter = Paint();
  ASSERT_EQ(painter.batches().size(), 3u);
  EXPECT_FALSE(painter.batches()[0].clip.has_value());
  EXPECT_EQ(*painter.batches()[1].clip, (engine::Rect{300, 250, 200, 100}));
  EXPECT_EQ(*painter.batches()[2].clip, (engine::Rect{400, 250, 100, 100}));

  EXPECT_EQ(ui.Raycast({320, 300}), &view);     // the view itself, beside its content
  EXPECT_EQ(ui.Raycast({370, 320}), &content);  // the content, where the view lets it show
  EXPECT_EQ(ui.Raycast({400, 450}), nullptr);   // the content outside the view takes nothing
  EXPECT_TRUE(content.Raycast({400, 450}));
}

}  // namespace
