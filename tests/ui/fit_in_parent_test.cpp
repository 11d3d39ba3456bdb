#include "ui/fit_in_parent.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// A card of the start screen's size at the left of a canvas: on a landscape phone at the largest
// interface size it shrinks to fit inside the screen, and where it fits it keeps its size.
TEST(FitInParentTest, ACardShrinksOnlyAsFarAsTheScreenNeeds) {
  Engine engine;
  auto& input = engine.AddSystem(std::make_unique<InputSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());
  SceneObject& root = engine.scene().CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 0.7f;
  SceneObject& card = engine.scene().CreateObject("Card", &root.transform());
  card.AddComponent<RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {56, 0}, {520, 560}, {0, 0.5f});
  auto& fit = card.AddComponent<FitInParent>();
  struct Case {
    vec2 screen;
    float userScale;
    bool shrinks;
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f, false}, Case{{844, 390}, 1.0f, false},
                        Case{{844, 390}, 1.5f, true}, Case{{1280, 720}, 1.5f, true}}) {
    Canvas::SetUserScale(c.userScale);
    input.SetScreenSize(c.screen);
    engine.RunFrames(3, 1.0 / 60.0);
    const auto corners = card.GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0.0f);
    EXPECT_GE(corners[0].y, 0.0f);
    EXPECT_LE(corners[2].x, c.screen.x);
    EXPECT_LE(corners[2].y, c.screen.y);
    EXPECT_EQ(fit.scale() < 1.0f, c.shrinks) << c.screen.x << " at " << c.userScale;
  }
  Canvas::SetUserScale(1.0f);
  engine.scene().DestroyAll();
}

}  // namespace
