#include "scenes/ui_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/input/input_system.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "support/ui_sampling.h"

namespace {

using engine::vec2;

class UiKitTest : public test::EngineTest {
 protected:
  UiKitTest()
      : input(engine.AddSystem(std::make_unique<engine::InputSystem>())),
        ui(engine.AddSystem(std::make_unique<engine::UiSystem>())) {
    input.SetScreenSize(ui_kit::kReferenceResolution);  // one canvas unit is one pixel
    Frame();
  }
  engine::UiPainter Paint() {
    engine::UiPainter painter;
    painter.SetScreenSize(ui_kit::kReferenceResolution);
    ui.Draw(painter);
    return painter;
  }
  engine::InputSystem& input;
  engine::UiSystem& ui;
};

// Cards of any size share their small face and shadow pictures, and look the same at their
// corners and edges: opaque inside, see-through past the rounded corner.
TEST_F(UiKitTest, CardsOfAnySizeShareSmallPicturesAndLookAlike) {
  auto& canvas = ui_kit::MakeCanvas(engine.scene(), "Canvas", 0);
  // Top-left corners in painter pixels (y down): (90, 260) and (540, 80).
  ui_kit::Panel small = ui_kit::MakePanel(engine.scene(), "Small", canvas.transform(),
                                          ui_kit::Centered({-400, 0}, {300, 200}));
  ui_kit::Panel large = ui_kit::MakePanel(engine.scene(), "Large", canvas.transform(),
                                          ui_kit::Centered({250, 0}, {700, 560}));
  Frame();
  EXPECT_EQ(small.face.sprite, large.face.sprite);
  std::set<const engine::Texture*> pictures;
  for (auto* image : engine.scene().FindAll<engine::Image>()) pictures.insert(image->sprite.get());
  EXPECT_EQ(pictures.size(), 2u);  // one face and one shadow for both cards
  for (const auto* picture : pictures) {
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->width() * picture->height(), 160 * 160);
  }

  const engine::UiPainter painter = Paint();
  auto alphaAt = [&](vec2 p) {
    const auto texel = test::SampleRecording(painter, p);
    return texel ? static_cast<int>((*texel)[3]) : -1;
  };
  const vec2 smallCorner{90, 260}, largeCorner{540, 80};
  // The top-left corner's arc and the top edge beside it, at texel centres.
  for (float y = 0.25f; y < 30.0f; y += 1.5f) {
    for (float x = 0.25f; x < 30.0f; x += 1.5f) {
      EXPECT_EQ(alphaAt(smallCorner + vec2(x, y)), alphaAt(largeCorner + vec2(x, y)))
          << x << ", " << y;
    }
    EXPECT_EQ(alphaAt(smallCorner + vec2(150, y)), alphaAt(largeCorner + vec2(350, y))) << y;
  }
  EXPECT_EQ(alphaAt(smallCorner + vec2(0.75f, 0.75f)), 0);    // outside the rounded corner
  EXPECT_EQ(alphaAt(smallCorner + vec2(150, 1.25f)), 255);    // just inside the top edge
  EXPECT_EQ(alphaAt(largeCorner + vec2(350, 280)), 255);      // the middle
  EXPECT_EQ(alphaAt(largeCorner + vec2(699.25f, 300)), 255);  // just inside the right edge
}

}  // namespace
