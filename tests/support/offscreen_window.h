#pragma once

#include <memory>

#include "engine/platform/window.h"

namespace test {

// A hidden window with a GL context for tests that render (SDL's offscreen driver when there is
// no display), at a fixed size with no vsync and no high-DPI scaling. One per test suite: open it
// in SetUpTestSuite and delete it in TearDownTestSuite; nullptr when no context can be made.
inline engine::Window* OpenOffscreenWindow(int width, int height, bool gles = false) {
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  options.vsync = false;
  options.highDpi = false;
  options.gles = gles;
  return engine::Window::Create(options).release();
}

}  // namespace test
