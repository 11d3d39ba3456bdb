// A real X window (run under Xvfb: see CMakeLists.txt) grown and shrunk while the game shows a
// still screen (drawn in parts onto the kept back buffer) and while it flies (every frame
// swapped): the game carries on, and the window then shows the whole frame at its new size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/time.h"
#include "engine/platform/frame_present.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"
#include "shown_pixels.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using engine::vec3;

// One real window for every test here, opened at the first test and kept to the end: SDL's video
// started again in one process may not find the X server a second time.
engine::Window* SharedXWindow() {
  static std::unique_ptr<engine::Window> window = [] {
    engine::WindowOptions options;
    options.width = 480;
    options.height = 270;
    options.vsync = false;
    options.highDpi = false;
    return engine::Window::Create(options);
  }();
  return window.get();
}

// Whether the tests can run: false (and skipped, or failed where Xvfb was promised) without an X
// display or an X11 window.
bool HaveXWindow() {
  const char* display = std::getenv("DISPLAY");
  const bool promised = std::getenv("GAME_TEST_NEEDS_X11") != nullptr;
  if (display == nullptr || *display == '\0') {
    if (promised) ADD_FAILURE() << "no X display under Xvfb";
    return false;
  }
  engine::Window* window = SharedXWindow();
  if (window == nullptr || !test::IsX11Window(window->sdlWindow())) {
    if (promised) ADD_FAILURE() << "no X11 window under Xvfb";
    return false;
  }
  return test::WaitUntilViewable(window->sdlWindow());
}

struct Resize {
  const char* name;
  glm::ivec2 from;
  glm::ivec2 to;
  bool flying;
};
void PrintTo(const Resize& resize, std::ostream* out) {
  *out << resize.name;
}

class WindowResizeTest : public test::EngineTest, public ::testing::WithParamInterface<Resize> {
 protected:
  static constexpr Color kSky{0.2f, 0.4f, 0.8f, 1.0f};
  static constexpr Color kCorner{1.0f, 0.5f, 0.0f, 1.0f};
  static constexpr int kCornerSize = 60;

  void SetUp() override {
    if (!HaveXWindow()) GTEST_SKIP() << "needs an X11 window (Xvfb)";
    _window = SharedXWindow();
    SDL_SetWindowSize(_window->sdlWindow(), GetParam().from.x, GetParam().from.y);
    engine::RenderSettings::ResetToDefaults();
    _renderer = &engine.AddSystem(
        std::make_unique<engine::RenderSystem>([this] { return _window->drawableSize(); }, true));
    _platform = std::make_unique<engine::WindowPlatform>(*_window, 0);
    engine::ShowPartsWherePays(*_renderer, *_platform);

    engine::SceneObject& cameraObject = Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = kSky;
    _box = &Create("Box");
    _box->AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Box(vec3(1.0f));
    auto material = engine::Material::Create("Unlit");
    material->SetColor({1, 1, 1, 1});
    _box->AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    // The UI's corner follows the frame's bottom-right corner, wherever the size puts it.
    _drawer = engine::UiPainter::AddDrawer([](engine::UiPainter& ui) {
      const engine::vec2 size = ui.screenSize();
      ui.FillRect({size.x - kCornerSize, size.y - kCornerSize, kCornerSize, kCornerSize}, kCorner);
    });
  }

  void TearDown() override {
    if (_drawer != 0) engine::UiPainter::RemoveDrawer(_drawer);
    if (_renderer != nullptr) engine::StopShowingParts(*_renderer);
    engine::Time::SetTimeScale(1.0f);
    EngineTest::TearDown();
    _platform.reset();
  }

  // Frames as the game runs them: a still screen redraws only what changed and shows only that
  // part; a flight redraws and swaps every frame.
  void Run(int frames) {
    const bool flying = GetParam().flying;
    _renderer->redrawOnChange = !flying;
    _renderer->redrawChangedParts = !flying;
    engine::Time::SetTimeScale(flying ? 1.0f : 0.0f);
    for (int i = 0; i < frames; ++i) {
      const double delta = _platform->BeginFrame();
      if (flying) _box->transform().SetPosition({static_cast<float>(i % 7) - 3.0f, 0, 0});
      engine.Frame(delta);
      engine::HandOverFrame(*_renderer, *_platform);
      _platform->EndFrame();
    }
    test::SyncWithDisplay(_window->sdlWindow());
  }

  static std::string Text(const vec3& c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) +
           ")";
  }

  engine::Window* _window = nullptr;
  std::unique_ptr<engine::WindowPlatform> _platform;
  engine::RenderSystem* _renderer = nullptr;
  engine::SceneObject* _box = nullptr;
  int _drawer = 0;
};

TEST_P(WindowResizeTest, ShowsTheWholeFrameAtTheNewSize) {
  Run(40);
  const glm::ivec2 to = GetParam().to;
  SDL_SetWindowSize(_window->sdlWindow(), to.x, to.y);
  Run(40);
  ASSERT_EQ(_window->drawableSize(), to);
  // The frame's corners as the window shows them: the UI's corner at the bottom right, the sky
  // at the top left and in the middle, and no row of the old frame left above the new one.
  const struct {
    const char* where;
    int x, y;
    Color expected;
  } points[] = {
      {"bottom-right corner", to.x - kCornerSize / 2, to.y - kCornerSize / 2, kCorner},
      {"top-left", 5, 5, kSky},
      {"top-right", to.x - 5, 5, kSky},
      {"bottom-left", 5, to.y - 5, kSky},
      {"just above the corner", to.x - kCornerSize / 2, to.y - kCornerSize - 5, kSky},
  };
  for (const auto& point : points) {
    const vec3 shown = test::ShownPixel(_window->sdlWindow(), point.x, point.y).value_or(vec3(-1));
    const vec3 expected(point.expected.r, point.expected.g, point.expected.b);
    EXPECT_LT(glm::length(shown - expected), 0.05f)
        << point.where << " shows " << Text(shown) << ", not " << Text(expected);
  }
}

INSTANTIATE_TEST_SUITE_P(GrowAndShrink, WindowResizeTest,
                         ::testing::Values(Resize{"StillGrows", {480, 270}, {640, 360}, false},
                                           Resize{"StillShrinks", {640, 360}, {480, 270}, false},
                                           Resize{"FlyingGrows", {480, 270}, {640, 360}, true},
                                           Resize{"FlyingShrinks", {640, 360}, {480, 270}, true}),
                         [](const ::testing::TestParamInfo<Resize>& resize) {
                           return std::string(resize.param.name);
                         });

}  // namespace

namespace {

// An X request the server refuses (here a read outside the window) is logged, and the game goes
// on: Xlib's own handler would end the program.
TEST(WindowXErrorTest, ARefusedRequestDoesNotEndTheGame) {
  if (!HaveXWindow()) GTEST_SKIP() << "needs an X11 window (Xvfb)";
  engine::Window* window = SharedXWindow();
  EXPECT_FALSE(test::ShownPixel(window->sdlWindow(), 5000, 5000).has_value());
  test::SyncWithDisplay(window->sdlWindow());
  EXPECT_TRUE(test::ShownPixel(window->sdlWindow(), 10, 10).has_value()) << "still talking to X";
}

}  // namespace
