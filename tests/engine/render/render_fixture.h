#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"

namespace test {

// A rendered picture with the questions the tests ask of it. Colours are 0..1.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first

  engine::vec3 At(int x, int y) const {
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // Mean colour of the rows [y0, y1) and columns [x0, x1).
  engine::vec3 Mean(int x0, int y0, int x1, int y1) const {
    engine::vec3 sum(0.0f);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) sum += At(x, y);
    }
    return sum / static_cast<float>(std::max((x1 - x0) * (y1 - y0), 1));
  }
  engine::vec3 Mean() const { return Mean(0, 0, width, height); }
  static float Luma(const engine::vec3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }
  float LumaSpread() const {
    double sum = 0, sq = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double l = Luma(At(x, y));
        sum += l;
        sq += l * l;
      }
    }
    const double n = static_cast<double>(width) * height;
    return static_cast<float>(std::sqrt(std::max(sq / n - (sum / n) * (sum / n), 0.0)));
  }
};

// An engine with a renderer drawing into a hidden offscreen window (SDL's offscreen driver when
// there is no display), at a small fixed size. Tests build a scene, run frames and look at the
// last one.
class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite() {
    // The suite runs once more on a GL ES 3.0 context (see CMakeLists.txt): the phone's API.
    const char* gles = std::getenv("GAME_TEST_GLES");
    window.Open(kWidth, kHeight, gles != nullptr && *gles == '1');
  }
  static void TearDownTestSuite() { window.Close(); }

  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no GL context";
    engine::RenderSettings::ResetToDefaults();
    renderer = &engine.AddSystem(
        std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::RenderSettings::ResetToDefaults();
  }

  Picture Shot(int frames = 1) {
    Frames(frames);
    return {kWidth, kHeight, renderer->ReadFrame()};
  }

  // A camera at `position` looking along +z, clearing to `background`.
  engine::Camera& MakeCamera(const engine::vec3& position = {0, 0, -10},
                             engine::Color background = {0, 0, 0, 1}) {
    engine::SceneObject& object = Create("Camera");
    object.SetTag(engine::Camera::kMainCameraTag);
    object.transform().SetPosition(position);
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = background;
    return camera;
  }

  static inline test::OffscreenWindow window;
  engine::RenderSystem* renderer = nullptr;
};

}  // namespace test
