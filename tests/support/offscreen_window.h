#pragma once

#include <memory>

#include "engine/platform/window.h"

namespace test {

// A hidden window with a GL context for tests that render (SDL's offscreen driver when there is
// no display), at a fixed size with no vsync and no high-DPI scaling. It owns its window. One per
// test suite, as a static member: Open in SetUpTestSuite, Close in TearDownTestSuite (the window
// must go before SDL is shut down at exit). Reads as the window's pointer: null when no context
// could be made.
//
//   static void SetUpTestSuite() { window.Open(kWidth, kHeight); }
//   static void TearDownTestSuite() { window.Close(); }
//   static inline test::OffscreenWindow window;
class OffscreenWindow {
 public:
  void Open(int width, int height, bool gles = false) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    options.highDpi = false;
    options.gles = gles;
    _window = engine::Window::Create(options);
  }
  void Close() { _window.reset(); }

  engine::Window* get() const { return _window.get(); }
  operator engine::Window*() const { return _window.get(); }
  engine::Window* operator->() const { return _window.get(); }

 private:
  std::unique_ptr<engine::Window> _window;
};

}  // namespace test
