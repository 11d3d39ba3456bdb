#include "engine/platform/part_present.h"

#include <SDL_syswm.h>

#include <string>

#include "engine/core/log.h"

// GLX comes with the X11 headers and their macros (None, Bool, Status...): they stay in this file.
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#define GAME_GLX_PART_PRESENT 1
#include <epoxy/glx.h>
#endif

namespace engine {

#ifdef GAME_GLX_PART_PRESENT
namespace {

// Xlib's own handler ends the program at the first error the server reports. An error from a
// request of ours (a copy the server refuses) must not end the game: it is logged, once for each
// kind of request, and the game carries on.
int LogXError(Display* display, XErrorEvent* error) {
  static bool seen[256] = {};
  if (!seen[error->request_code]) {
    seen[error->request_code] = true;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof(text));
    Log::Warning(std::string("The X server refused a request (") + text + ", request " +
                 std::to_string(error->request_code) + "." + std::to_string(error->minor_code) +
                 "); carrying on");
  }
  return 0;
}

class GlxPartPresenter : public PartPresenter {
 public:
  GlxPartPresenter(Display* display, GLXDrawable drawable)
      : _display(display), _drawable(drawable) {}
  void Show(int x, int y, int width, int height) override {
    // The copy flushes the context's drawing first.
    glXCopySubBufferMESA(_display, _drawable, x, y, width, height);
  }

 private:
  Display* _display;
  GLXDrawable _drawable;
};

}  // namespace
#endif

std::unique_ptr<PartPresenter> PartPresenter::Create(SDL_Window* window) {
#ifdef GAME_GLX_PART_PRESENT
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return nullptr;
  Display* display = info.info.x11.display;
  // SDL may drive an X11 window through EGL: only a current GLX context of this window will do.
  if (!epoxy_has_glx(display) || glXGetCurrentContext() == nullptr) return nullptr;
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (drawable == 0 || drawable != info.info.x11.window) return nullptr;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer"))
    return nullptr;
  XSetErrorHandler(LogXError);
  return std::make_unique<GlxPartPresenter>(display, drawable);
#else
  static_cast<void>(window);
  return nullptr;
#endif
}

}  // namespace engine
