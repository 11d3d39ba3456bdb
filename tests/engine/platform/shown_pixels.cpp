#include "shown_pixels.h"

// Xlib's macros (None, Bool, Status...) stay in this file.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test {

namespace {

bool X11Window(SDL_Window* window, Display*& display, ::Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
}

}  // namespace

bool IsX11Window(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  return X11Window(window, display, xwindow);
}

bool WaitUntilViewable(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!X11Window(window, display, xwindow)) return false;
  for (int i = 0; i < 200; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xwindow, &attributes) != 0 &&
        attributes.map_state == IsViewable)
      return true;
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  return false;
}

std::optional<engine::vec3> ShownPixel(SDL_Window* window, int x, int y) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!X11Window(window, display, xwindow)) return std::nullopt;
  XSync(display, False);
  XImage* image = XGetImage(display, xwindow, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return engine::vec3(static_cast<float>((pixel >> 16) & 0xff) / 255.0f,
                      static_cast<float>((pixel >> 8) & 0xff) / 255.0f,
                      static_cast<float>(pixel & 0xff) / 255.0f);
}

void SyncWithDisplay(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (X11Window(window, display, xwindow)) XSync(display, False);
}

}  // namespace test
