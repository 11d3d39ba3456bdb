#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

// Shows a rectangle of the window's back buffer without swapping buffers, where the GL offers a
// copy of a part of the back buffer to the window (GLX_MESA_copy_sub_buffer on X11). Unlike a
// swap, which leaves the back buffer's contents undefined, the copy leaves the back buffer as it
// was: the next frame can be drawn onto it in part, and only that part shown.
class PartPresenter {
 public:
  // For the window whose context is current; nullptr where the GL cannot do it (EGL, Wayland,
  // the browser, an offscreen window).
  static std::unique_ptr<PartPresenter> Create(SDL_Window* window);
  virtual ~PartPresenter() = default;
  // Pixels from the bottom-left of the drawable; flushes the GL first.
  virtual void Show(int x, int y, int width, int height) = 0;
};

}  // namespace engine
