// The UI demo panel over the render demo, rendered offscreen and checked the way a person would
// look at it; presses go in as SDL events through the window, as on the desktop.
#include "engine/demo/ui_demo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/offscreen_window.h"
#include "ui_fixture.h"

namespace {

using engine::vec3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kScale = 0.5f;  // the 1280 x 720 reference on this screen

class UiDemoTest : public test::EngineTest {
 protected:
  static void SetUpTestSuite() { window.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window.Close(); }

  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no GL context";
    input = &engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine.AddSystem(std::make_unique<engine::UiSystem>());
    renderer = &engine.AddSystem(
        std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
    listener = window->AddEventListener([this](const SDL_Event& e) { input->HandleSdlEvent(e); });
    RegisterUiDemoScene(engine);
    ASSERT_TRUE(engine.LoadSceneNow(kUiDemoScene));
  }
  void TearDown() override {
    window->RemoveEventListener(listener);
    EngineTest::TearDown();
    engine::VirtualInput::Reset();
    engine::AudioListener::SetVolume(1.0f);
  }

  // Runs frames as the main loop does: SDL's events first, then the engine's frame.
  test::Picture Shot(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      window->PumpEvents();
      Frame();
    }
    return {kWidth, kHeight, renderer->ReadFrame()};
  }

  // A left click at a point of the picture (pixels from its top-left corner), as SDL sends it.
  static void Click(float x, float y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(window->sdlWindow());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(x);
      e.button.y = static_cast<Sint32>(y);
      SDL_PushEvent(&e);
    }
  }

  // A panel point in canvas units from the panel's top-left corner, as a picture pixel.
  static engine::vec2 PanelPixel(float x, float y) {
    return {(kUiDemoMargin + x) * kScale, (kUiDemoMargin + y) * kScale};
  }

  // The part of the gauge's ring, clockwise from the top, that shows the accent colour.
  static float GaugeFilled(const test::Picture& shot) {
    const engine::vec2 centre = PanelPixel(kUiDemoGaugeCentreX, kUiDemoGaugeCentreY);
    const float radius = kUiDemoGaugeSize * 0.4f * kScale;
    int filled = 0;
    constexpr int kSamples = 72;
    for (int i = 0; i < kSamples; ++i) {
      const float a = (static_cast<float>(i) + 0.5f) / kSamples * 2.0f * engine::kPi;
      const vec3 c = shot.At(static_cast<int>(centre.x + radius * std::sin(a)),
                             static_cast<int>(centre.y - radius * std::cos(a)));
      const bool accent = c.x > 0.7f && c.y > 0.35f && c.y < 0.75f && c.z < 0.3f;
      const bool dark = test::Picture::Luma(c) < 0.3f;
      EXPECT_TRUE(accent || dark) << "ring sample " << i << " is neither fill nor disc";
      filled += accent ? 1 : 0;
    }
    return static_cast<float>(filled) / kSamples;
  }

  template <class T>
  static T* Find(const char* name) {
    engine::SceneObject* object = engine::FindObject(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  static inline test::OffscreenWindow window;
  engine::InputSystem* input = nullptr;
  engine::RenderSystem* renderer = nullptr;
  int listener = 0;
};

// The panel sits at its anchored place, in the top-left corner, a margin in from the edges, over
// the scene; the gauge is filled to the slider's value.
TEST_F(UiDemoTest, PanelAtItsAnchorAndGaugeFilledToItsAmount) {
  const test::Picture shot = Shot(3);
  const engine::vec2 topLeft = PanelPixel(0, 0);
  const engine::vec2 bottomRight = PanelPixel(kUiDemoPanelWidth, kUiDemoPanelHeight);
  EXPECT_EQ(topLeft, engine::vec2(12, 12));

  // Inside each edge the panel's dark blue (88% opaque, so a little of the sky shows through);
  // just outside it the scene's own, much brighter, colours.
  struct Strip {
    int x0, y0, x1, y1;
  };
  const int l = static_cast<int>(topLeft.x), t = static_cast<int>(topLeft.y);
  const int r = static_cast<int>(bottomRight.x), b = static_cast<int>(bottomRight.y);
  const Strip inside[] = {{l + 1, 100, l + 7, 110},
                          {r - 7, 100, r - 1, 110},
                          {40, b - 6, 60, b - 1},
                          {210 - 4, t + 1, 210, t + 4}};
  const Strip outside[] = {
      {l - 8, 100, l - 2, 110}, {r + 2, 100, r + 8, 110}, {40, b + 2, 60, b + 7}};
  for (const Strip& s : inside) {
    const vec3 c = shot.Mean(s.x0, s.y0, s.x1, s.y1);
    EXPECT_LT(test::Picture::Luma(c), 0.22f) << "inside the panel at " << s.x0 << "," << s.y0;
    EXPECT_GT(c.z, c.x) << "the panel is blue-black at " << s.x0 << "," << s.y0;
  }
  for (const Strip& s : outside) {
    const vec3 c = shot.Mean(s.x0, s.y0, s.x1, s.y1);
    EXPECT_GT(test::Picture::Luma(c), 0.35f) << "outside the panel at " << s.x0 << "," << s.y0;
  }

  EXPECT_NEAR(GaugeFilled(shot), kUiDemoStartVolume, 1.5f / 72.0f);
}

// Clicks through SDL reach the controls under the pointer: the slider takes the value under the
// click and the gauge follows it, and the Play button clicks.
TEST_F(UiDemoTest, ClicksReachTheControlsUnderThePointer) {
  Shot(2);
  auto* slider = Find<engine::Slider>("VolumeSlider");
  ASSERT_NE(slider, nullptr);
  // The fill area spans the slider's track less 4 units at each end.
  const engine::vec2 at = PanelPixel(16 + 4 + 0.25f * (368 - 8), 168 + 16);
  Click(at.x, at.y);
  const test::Picture shot = Shot(2);
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  EXPECT_NEAR(GaugeFilled(shot), 0.25f, 1.5f / 72.0f);

  const engine::vec2 play = PanelPixel(16 + 88, 64 + 28);
  Click(play.x, play.y);
  Shot(2);
  auto* label = Find<engine::Text>("PlayLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Play (1)");
}

// The hint card's canvas group fades it out and back in: opaque at the start, gone after
// 1.5 s, back after 3 s.
TEST_F(UiDemoTest, HintCardFadesWithItsGroup) {
  const engine::vec2 a = PanelPixel(232 + 10, 216 + 10), b = PanelPixel(232 + 30, 216 + 30);
  auto luma = [&](const test::Picture& shot) {
    return test::Picture::Luma(shot.Mean(static_cast<int>(a.x), static_cast<int>(a.y),
                                         static_cast<int>(b.x), static_cast<int>(b.y)));
  };
  const float shown = luma(Shot(1));
  const float hidden = luma(Shot(89));
  const float back = luma(Shot(90));
  EXPECT_GT(shown, 0.8f);
  EXPECT_LT(hidden, 0.16f);
  EXPECT_GT(back, 0.8f);
}

}  // namespace
