#include "engine/platform/window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/log.h"
#include "engine/platform/launch_clock.h"
#include "engine/platform/part_present.h"
#include "engine/render/gl.h"

namespace engine {

namespace {

Window* g_current = nullptr;

// With no display to open a window on, SDL's offscreen driver gives a GL context through EGL.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#endif
}

template <class List>
void RemoveById(List& list, int id) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first == id) {
      list.erase(it);
      return;
    }
  }
}

// In a build with AddressSanitizer: keeps the GL driver (the "..._dri.so" Mesa loaded for the
// context) in memory until the program ends. Mesa unloads it at exit, before the leak check runs,
// and the allocations it keeps for good could then not be told from ours.
void PinGlDriverForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        const size_t length = name != nullptr ? std::strlen(name) : 0;
        if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  if (g_current != nullptr) {
    Log::Error("A window is already open");
    return nullptr;
  }
  // An explicit SDL_VIDEODRIVER wins; with no display at all only the offscreen driver can work.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && !HasDisplay()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, options.highDpi ? "0" : "1");
  // Touches reach the game as touches; the mouse is handled by the input layer on its own.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // On phones the back key arrives as a key press (the game's "Cancel") instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }

  if (options.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The game draws its pictures into render targets of its own and only the finished frame
  // reaches the window, so the window needs no depth buffer (one full-size image less).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // A window larger than the display would only be cut off (and cost buffers nobody sees).
  int width = options.width, height = options.height;
  SDL_Rect usable{};
  if (!options.offscreen && !options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      usable.w > 0 && usable.h > 0 && (width > usable.w || height > usable.h)) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
    Log::Warning("A window of " + std::to_string(options.width) + "x" +
                 std::to_string(options.height) + " does not fit the display; opening it at " +
                 std::to_string(width) + "x" + std::to_string(height));
  }
  std::unique_ptr<Window> window(new Window());
  window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window->_window == nullptr) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL returns once the window is on the screen (it waits for the map on X11).
  if (!options.offscreen) LogLaunchMilestone("Window mapped");
  window->_context = SDL_GL_CreateContext(window->_window);
  if (window->_context == nullptr) {
    Log::Error(std::string("Cannot create an ") + (options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") +
               " context: " + SDL_GetError());
    SDL_DestroyWindow(window->_window);
    window->_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->_window, window->_context);
  gl::SetContextAlive(true);
  PinGlDriverForLeakCheck();
  window->_fullscreen = options.fullscreen && !options.offscreen;
  window->_offscreen = options.offscreen;
  window->SetVsync(options.vsync);
  if (!options.offscreen) window->_partPresenter = PartPresenter::Create(window->_window);
  g_current = window.get();
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (video driver " +
            SDL_GetCurrentVideoDriver() + ")");
  return window;
}

Window* Window::Current() {
  return g_current;
}

Window::~Window() {
  _partPresenter.reset();
  gl::SetContextAlive(false);
  if (_context != nullptr) SDL_GL_DeleteContext(_context);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (g_current == this) g_current = nullptr;
}

int Window::AddEventListener(EventListener listener) {
  const int id = _nextId++;
  _eventListeners.emplace_back(id, std::move(listener));
  return id;
}

void Window::RemoveEventListener(int id) {
  RemoveById(_eventListeners, id);
}

int Window::AddFocusListener(FocusListener listener) {
  const int id = _nextId++;
  _focusListeners.emplace_back(id, std::move(listener));
  return id;
}

void Window::RemoveFocusListener(int id) {
  RemoveById(_focusListeners, id);
}

namespace {

// What a player does on purpose, or what changes the window: worth a frame at once.
bool IsPress(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_TEXTINPUT:
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool Window::WaitForEvent(double seconds, bool pressesOnly) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(seconds, 0.0)));
  // Something taken earlier and not yet handed out ends the wait at once.
  for (const SDL_Event& event : _waited) {
    if (!pressesOnly || IsPress(event)) return true;
  }
  for (;;) {
    const double left = std::chrono::duration<double>(until - Clock::now()).count();
    if (left <= 0.0) return false;
    // SDL waits in whole milliseconds; the last fraction is slept without it.
    const int ms = static_cast<int>(left * 1000.0);
    if (ms <= 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(left));
      return false;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) == 0) continue;  // timed out (or an error): look again
    _waited.push_back(event);
    if (!pressesOnly || IsPress(event)) return true;
  }
}

bool Window::HasPendingEvent(bool pressesOnly) {
  for (size_t i = _nextWaited; i < _waited.size(); ++i) {
    if (!pressesOnly || IsPress(_waited[i])) return true;
  }
  SDL_Event event;
  bool found = false;
  while (!found && SDL_PollEvent(&event) != 0) {
    _waited.push_back(event);
    found = !pressesOnly || IsPress(event);
  }
  return found;
}

bool Window::NextEvent(SDL_Event& event) {
  // Events taken while waiting come first: they are older than anything still queued.
  if (_nextWaited < _waited.size()) {
    event = _waited[_nextWaited++];
    return true;
  }
  _waited.clear();
  _nextWaited = 0;
  return SDL_PollEvent(&event) != 0;
}

void Window::PumpEvents() {
  SDL_Event event;
  while (NextEvent(event)) {
    // A snapshot, so that listeners may add or remove listeners while they run.
    const auto listeners = _eventListeners;
    for (const auto& [id, listener] : listeners) {
      if (listener) listener(event);
    }
    std::optional<bool> focusChange;
    if (event.type == SDL_QUIT) _quitRequested = true;
    // F11 or Alt+Enter switch between a window and the full screen.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        (event.key.keysym.sym == SDLK_F11 ||
         (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0))) {
      SetFullscreen(!_fullscreen);
    }
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          _quitRequested = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (_focused) focusChange = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (!_focused) focusChange = true;
          _showWhole = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
          _showWhole = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          _sizeChanged = true;
          break;
        default:
          break;
      }
    }
    if (event.type == SDL_APP_WILLENTERBACKGROUND && _focused) focusChange = false;
    if (event.type == SDL_APP_DIDENTERFOREGROUND && !_focused) focusChange = true;
    if (focusChange) {
      _focused = *focusChange;
      const auto focusListeners = _focusListeners;
      for (const auto& [id, listener] : focusListeners) {
        if (listener) listener(_focused);
      }
    }
  }
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

void Window::SetFullscreen(bool fullscreen) {
  if (_offscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  _fullscreen = fullscreen;
}

void Window::SetSize(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(_window, width, height);
}

void Window::SetVsync(bool vsync) {
  // Adaptive sync first (tears rather than stalls when a frame is late), then plain vsync.
  if (vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(_window);
  _shownSize = drawableSize();
  _sizeChanged = false;
  _showWhole = false;
}

bool Window::ShowParts(const std::vector<glm::ivec4>& rects) {
  const glm::ivec2 size = drawableSize();
  // After a change of size the GL's back buffer may still have the old one (the driver learns of
  // the new size when it next swaps), and the frame just drawn may not fit it: a copy of its
  // parts would ask for pixels the buffer does not have. The frame is swapped instead, and the
  // next one, drawn whole at the drawable's real size, is the first copied in parts again.
  if (_partPresenter == nullptr || _sizeChanged || size != _shownSize) {
    SwapBuffers();
    return false;
  }
  if (_showWhole) {
    // Uncovered: the window's own pixels may be lost, the back buffer still holds the frame.
    _showWhole = false;
    _partPresenter->Show(0, 0, size.x, size.y);
    return true;
  }
  for (const glm::ivec4& rect : rects) {
    const glm::ivec4 r = glm::clamp(rect, glm::ivec4(0), glm::ivec4(size, size));
    if (r.z > r.x && r.w > r.y) _partPresenter->Show(r.x, r.y, r.z - r.x, r.w - r.y);
  }
  return true;
}

}  // namespace engine
