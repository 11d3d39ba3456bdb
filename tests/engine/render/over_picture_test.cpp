#include <gtest/gtest.h>

#include "engine/components/color_correction_effect.h"
#include "engine/render/render_fixture.h"
#include "engine/render/renderers.h"

namespace {

using engine::Color;
using engine::vec3;

class OverPictureTest : public test::RenderTest {
 protected:
  engine::SpriteRenderer& Square(const std::string& name, const vec3& position, float size,
                                 bool overPicture) {
    engine::SceneObject& object = Create(name);
    object.transform().SetPosition(position);
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.color = {1, 0, 0, 1};
    sprite.size = {size, size};
    sprite.drawnOverPicture = overPicture;
    return sprite;
  }
  // Pixels along the row through `y` between `x0` and `x1` that are neither the background
  // (black) nor pure red: the blur of an edge stretched from a smaller picture.
  static int BlendedAlong(const test::Picture& picture, int y, int x0, int x1) {
    int blended = 0;
    for (int x = x0; x < x1; ++x) {
      const vec3 c = picture.At(x, y);
      const bool black = glm::length(c) < 0.02f;
      const bool red = glm::length(c - vec3(1, 0, 0)) < 0.02f;
      if (!black && !red) ++blended;
    }
    return blended;
  }
};

// A renderer drawn over the picture (the map's labels) lies over the camera's finished picture:
// the screen effects do not touch it (a colour correction to grey leaves it red), and it is
// drawn at the frame's full resolution while the 3D picture is drawn at a quarter of its pixels
// (its edges stay crisp where the scene's are stretched).
TEST_F(OverPictureTest, IsDrawnAfterTheEffectsAtFullResolution) {
  engine::Camera& camera = MakeCamera({0, 0, -10});
  camera.sceneObject().AddComponent<engine::ColorCorrectionEffect>().saturation = 0.0f;
  Square("InScene", {-2.2f, 0, 0}, 1.37f, false);
  Square("OverPicture", {2.2f, 0, 0}, 1.37f, true);
  renderer->resolutionScale = 0.5f;
  const test::Picture shot = Shot(2);
  const int y = kHeight / 2;
  const vec3 inScene = shot.Mean(kWidth / 2 - 38, y - 2, kWidth / 2 - 30, y + 2);
  const vec3 over = shot.Mean(kWidth / 2 + 30, y - 2, kWidth / 2 + 38, y + 2);
  EXPECT_NEAR(inScene.x, inScene.y, 0.02f) << "the scene's square is greyed";
  EXPECT_LT(glm::length(over - vec3(1, 0, 0)), 0.02f) << "the label's square stays red";
  EXPECT_EQ(BlendedAlong(shot, y, kWidth / 2, kWidth), 0) << "crisp edges over the picture";
  EXPECT_GT(BlendedAlong(shot, y, 0, kWidth / 2), 0) << "the scene's, stretched, are not";
}

// The frame is redrawn whole while such a renderer is shown, so that a change to it is drawn.
TEST_F(OverPictureTest, AChangeToItIsDrawnOnAFrozenWorld) {
  MakeCamera({0, 0, -10});
  engine::SpriteRenderer& label = Square("OverPicture", {0, 0, 0}, 2.0f, true);
  renderer->redrawOnChange = true;
  renderer->redrawChangedParts = true;
  engine::Time::SetTimeScale(0.0f);
  Frames(3);
  label.color = {0, 1, 0, 1};
  const test::Picture shot = Shot(2);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_LT(glm::length(shot.At(kWidth / 2, kHeight / 2) - vec3(0, 1, 0)), 0.02f);
}

}  // namespace
