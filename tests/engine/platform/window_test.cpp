#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/platform/platform.h"
#include "support/engine_fixture.h"

namespace {

engine::WindowOptions Offscreen() {
  engine::WindowOptions options;
  options.width = 320;
  options.height = 200;
  options.offscreen = true;
  options.vsync = false;
  return options;
}

// Listeners see every pumped event, focus listeners hear focus changes, and a removed listener
// hears nothing more.
TEST(WindowTest, DeliversEventsAndFocusChangesToListeners) {
  auto window = engine::Window::Create(Offscreen());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(engine::Window::Current(), window.get());
  EXPECT_GE(window->drawableSize().x, 320);
  EXPECT_GE(window->drawableSize().y, 200);

  std::vector<Uint32> seen;
  std::vector<bool> focus;
  const int listener =
      window->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  window->AddFocusListener([&](bool focused) { focus.push_back(focused); });

  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  window->PumpEvents();
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_USEREVENT)), seen.end());
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_FALSE(window->focused());

  window->RemoveEventListener(listener);
  seen.clear();
  SDL_Event gained{};
  gained.type = SDL_WINDOWEVENT;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&gained);
  window->PumpEvents();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  window->SetSize(400, 300);
  window->PumpEvents();
  EXPECT_EQ(window->windowSize(), glm::ivec2(400, 300));
  EXPECT_GE(window->drawableSize().x, 400) << "the renderer follows the drawable size";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->PumpEvents();
  EXPECT_TRUE(window->quitRequested());
}

class MainLoopTest : public test::EngineTest {};

// The headless platform runs exactly the frames asked for on the fixed 60 Hz clock.
TEST_F(MainLoopTest, HeadlessLoopRunsFixedFrames) {
  engine::HeadlessPlatform platform;
  std::vector<int> after;
  engine::MainLoopOptions options;
  options.maxFrames = 30;
  options.afterFrame = [&](int frame) { after.push_back(frame); };
  EXPECT_EQ(engine::RunMainLoop(engine, platform, options), 30);
  EXPECT_EQ(after.size(), 30u);
  EXPECT_EQ(after.back(), 30);
  EXPECT_NEAR(engine::Time::realTime(), 0.5, 1e-6);
}

// A still screen sleeps instead of polling: after frames that showed nothing new the loop runs
// a frame per idle interval; a click arriving while it sleeps starts the next frame at once, long
// before the frame cap's time, and is handed out with it; pointer motion does not cut a frame
// short of the cap.
TEST_F(MainLoopTest, IdleLoopSleepsUntilAPressArrives) {
  auto window = engine::Window::Create(Offscreen());
  ASSERT_NE(window, nullptr);
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
  };
  engine::WindowPlatform platform(*window, 60);
  const auto still = [&] {
    platform.BeginFrame();
    platform.SkipNextSwap();
    platform.EndFrame();
  };
  for (int i = 0; i < engine::WindowPlatform::kIdleAfterFrames; ++i) still();
  EXPECT_TRUE(platform.idle());
  EXPECT_EQ(platform.swaps(), 0);
  auto start = Clock::now();
  still();
  EXPECT_GE(seconds(start), engine::WindowPlatform::kIdleFrameSeconds * 0.9) << "slept";

  // At a cap of 10 frames a second the next frame is 100 ms away: the click must not wait that.
  platform.SetFrameCap(10);
  std::vector<Uint32> seen;
  window->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  std::thread player([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
  });
  start = Clock::now();
  platform.BeginFrame();
  const double answered = seconds(start);
  player.join();
  EXPECT_LT(answered, engine::WindowPlatform::kIdleFrameSeconds * 0.8) << "woken by the click";
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_MOUSEBUTTONDOWN)),
            seen.end());
  platform.EndFrame();
  EXPECT_FALSE(platform.idle()) << "a frame was shown";
  EXPECT_EQ(platform.swaps(), 1);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  SDL_PushEvent(&motion);
  start = Clock::now();
  platform.BeginFrame();
  EXPECT_GE(seconds(start), 0.09) << "motion waits for the frame cap";
  platform.EndFrame();
}

// The window loop stops when the window is asked to close.
TEST_F(MainLoopTest, WindowLoopStopsOnQuit) {
  auto window = engine::Window::Create(Offscreen());
  ASSERT_NE(window, nullptr);
  engine::WindowPlatform platform(*window, 0, 1.0 / 60.0);
  engine::MainLoopOptions options;
  options.maxFrames = 100;
  options.afterFrame = [](int frame) {
    if (frame == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  EXPECT_EQ(engine::RunMainLoop(engine, platform, options), 4);
}

}  // namespace
