// The demo scene, rendered offscreen, checked for what a person looking at it would see.
#include "engine/demo/render_demo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/core/scene.h"
#include "engine/render/render_fixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
// The one definition of stb_image in this test program.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using engine::vec3;

class RenderDemoTest : public test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RegisterRenderDemoScene(engine);
    ASSERT_TRUE(engine.LoadSceneNow(kRenderDemoScene));
  }
  engine::Camera& camera() { return *engine::Camera::main(); }
  // The screen pixel (top row first) of a world point, as the main camera sees it.
  glm::ivec2 Pixel(const vec3& world) {
    const vec3 p = camera().WorldToScreenPoint(world, {kWidth, kHeight});
    return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
  }
};

float Distance(const vec3& a, const vec3& b) {
  return glm::length(a - b);
}

// The first thing anyone checks: there is a picture, with sky above and land below, and it
// survives the trip through a PNG file.
TEST_F(RenderDemoTest, ShowsSkyAboveAndTerrainBelow) {
  const test::Picture shot = Shot(30);
  EXPECT_GT(shot.LumaSpread(), 0.04f) << "a flat picture";

  const vec3 top = shot.Mean(0, 0, kWidth, kHeight / 10);
  EXPECT_GT(top.z, top.x + 0.15f) << "the top rows should be sky blue";
  EXPECT_GT(top.z, 0.6f);
  const vec3 bottom = shot.Mean(0, kHeight * 9 / 10, kWidth, kHeight);
  EXPECT_GT(bottom.y, bottom.z + 0.15f) << "the bottom rows should be green land";
  EXPECT_GT(bottom.y, bottom.x);

  const auto file = std::filesystem::temp_directory_path() / "render_demo_test.png";
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  int w = 0, h = 0, channels = 0;
  stbi_uc* loaded = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_TRUE(std::equal(loaded, loaded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4,
                         shot.rgba.begin()));
  stbi_image_free(loaded);
  std::filesystem::remove(file);
}

// The two markers are the same orange box: the far one, deep in the fog, is much nearer the fog
// colour than the near one; with the fog off it keeps its own colour.
TEST_F(RenderDemoTest, FogPullsFarObjectsTowardsTheFogColour) {
  const vec3 fog(engine::RenderSettings::fogColor.r, engine::RenderSettings::fogColor.g,
                 engine::RenderSettings::fogColor.b);
  const auto near = Pixel(engine::FindObject("NearMarker")->transform().position());
  const auto far = Pixel(engine::FindObject("FarMarker")->transform().position());
  ASSERT_TRUE(near.x > 2 && near.x < kWidth - 2 && near.y > 2 && near.y < kHeight - 2);
  ASSERT_TRUE(far.x > 2 && far.x < kWidth - 2 && far.y > 2 && far.y < kHeight - 2);

  test::Picture shot = Shot(2);
  const vec3 nearColor = shot.Mean(near.x - 1, near.y - 1, near.x + 2, near.y + 2);
  const vec3 farColor = shot.Mean(far.x - 1, far.y - 1, far.x + 2, far.y + 2);
  EXPECT_LT(Distance(farColor, fog), 0.5f * Distance(nearColor, fog));

  engine::RenderSettings::fog = false;
  shot = Shot(1);
  const vec3 clearFar = shot.Mean(far.x - 1, far.y - 1, far.x + 2, far.y + 2);
  EXPECT_GT(Distance(clearFar, fog), 2.0f * Distance(farColor, fog));
}

// Bloom at a high intensity lights the whole picture up; at 0 (or disabled) it changes nothing.
TEST_F(RenderDemoTest, HighBloomBrightensThePicture) {
  auto* bloom = camera().GetComponent<engine::BloomEffect>();
  ASSERT_NE(bloom, nullptr);
  bloom->SetEnabled(false);
  const float plain = test::Picture::Luma(Shot(2).Mean());
  bloom->SetEnabled(true);
  bloom->intensity = 0.0f;
  EXPECT_NEAR(test::Picture::Luma(Shot(1).Mean()), plain, 0.01f);
  bloom->intensity = 4.0f;
  bloom->threshold = 0.5f;
  EXPECT_GT(test::Picture::Luma(Shot(1).Mean()), plain + 0.08f);
}

// Saturation 0 turns every pixel grey; 1 keeps the colours.
TEST_F(RenderDemoTest, SaturationZeroGivesGrey) {
  auto* correction = camera().GetComponent<engine::ColorCorrectionEffect>();
  ASSERT_NE(correction, nullptr);
  correction->saturation = 0.0f;
  const test::Picture grey = Shot(2);
  float worst = 0.0f;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const vec3 c = grey.At(x, y);
      worst = std::max({worst, std::abs(c.x - c.y), std::abs(c.y - c.z)});
    }
  }
  EXPECT_LE(worst, 2.5f / 255.0f);
  EXPECT_GT(grey.LumaSpread(), 0.03f) << "grey, not blank";

  correction->saturation = 1.0f;
  const vec3 top = Shot(1).Mean(0, 0, kWidth, kHeight / 10);
  EXPECT_GT(top.z - top.x, 0.15f);
}

}  // namespace
