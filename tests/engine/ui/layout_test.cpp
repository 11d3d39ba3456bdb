#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "ui_fixture.h"

namespace {

using engine::Canvas;
using engine::RectTransform;
using engine::vec2;
using engine::vec3;

using LayoutTest = test::UiTest;

void ExpectCorners(const RectTransform& rect, vec2 min, vec2 max) {
  const auto c = rect.GetWorldCorners();
  EXPECT_NEAR(c[0].x, min.x, 1e-3f);
  EXPECT_NEAR(c[0].y, min.y, 1e-3f);
  EXPECT_NEAR(c[2].x, max.x, 1e-3f);
  EXPECT_NEAR(c[2].y, max.y, 1e-3f);
}

TEST(CanvasScaleTest, ScalesFromTheReferenceResolution) {
  Canvas canvas;
  canvas.referenceResolution = {1280, 720};
  struct Case {
    vec2 screen;
    float match;
    float scale;
  };
  for (const Case& c : {Case{{1280, 720}, 0.5f, 1.0f}, Case{{2560, 1440}, 0.5f, 2.0f},
                        Case{{2560, 720}, 0.0f, 2.0f}, Case{{2560, 720}, 1.0f, 1.0f},
                        Case{{2560, 360}, 0.5f, 1.0f}, Case{{1280, 1440}, 0.5f, 1.41421f}}) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas.scaleFactor = 1.5f;
  EXPECT_EQ(canvas.ScaleFor({100, 100}), 1.5f);
}

// An element anchored to the top-right corner stays there, at its size in canvas units, when the
// screen grows; a stretched one follows the screen's edges.
TEST_F(LayoutTest, AnchorsFollowTheScreen) {
  RectTransform& corner =
      Element("Corner", &canvasObject->transform(), {1, 1}, {1, 1}, {-20, -20}, {100, 50}, {1, 1});
  RectTransform& bar =
      Element("Bar", &canvasObject->transform(), {0, 0}, {1, 0}, {0, 30}, {-40, 60});
  ExpectCorners(corner, {680, 530}, {780, 580});
  ExpectCorners(bar, {20, 0}, {780, 60});

  input.SetScreenSize({1600, 1200});  // twice the reference: everything doubles
  Frame();
  EXPECT_NEAR(canvas->scale(), 2.0f, 1e-5f);
  ExpectCorners(corner, {1360, 1060}, {1560, 1160});
  ExpectCorners(bar, {40, 0}, {1560, 120});
  EXPECT_EQ(corner.anchoredPosition(), vec2(-20, -20));

  input.SetScreenSize({1200, 600});  // wider only
  Frame();
  ExpectCorners(bar, {20 * canvas->scale(), 0},
                {1200 - 20 * canvas->scale(), 60 * canvas->scale()});
}

// Children are placed in their parent's rectangle; moving the Transform straight to a screen
// point (a joystick under a finger) is kept by the next layout.
TEST_F(LayoutTest, ChildrenAndDirectMoves) {
  RectTransform& panel =
      Element("Panel", &canvasObject->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform& child =
      Element("Child", &panel.transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
  ExpectCorners(child, {300, 250}, {400, 350});

  panel.transform().SetPosition({100, 100, 0});
  Frame();
  ExpectCorners(panel, {0, 50}, {200, 150});
  EXPECT_EQ(panel.anchoredPosition(), vec2(-300, -200));
  ExpectCorners(child, {0, 50}, {100, 150});

  panel.SetOffsets({10, 10},
                   {-10, -10});  // stretch with insets: anchors at the centre, so 20 x 20 smaller
  EXPECT_EQ(panel.sizeDelta(), vec2(-20, -20));
}

TEST_F(LayoutTest, ScreenPointsAreTestedInTheTurnedRectangle) {
  RectTransform& needle =
      Element("Needle", &canvasObject->transform(), {0, 0}, {0, 0}, {400, 300}, {200, 20});
  EXPECT_TRUE(needle.ContainsScreenPoint({490, 300}));
  needle.transform().SetRotation(glm::angleAxis(90.0f * engine::kDegToRad, engine::kForward));
  EXPECT_FALSE(needle.ContainsScreenPoint({490, 300}));
  EXPECT_TRUE(needle.ContainsScreenPoint({400, 390}));  // turned anticlockwise: now it points up
}

}  // namespace
