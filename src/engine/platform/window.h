#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class PartPresenter;

struct WindowOptions {
  std::string title = "Stickman Flight";
  int width = 1280;  // window size in screen units (pixels on a normal display)
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool resizable = true;
  bool highDpi = true;  // ask for a drawable at the display's full pixel density
  bool vsync = true;
  // No visible window: SDL's offscreen video driver (EGL, no display needed) when there is no
  // display, else a hidden window. Screenshots and rendering tests use this.
  bool offscreen = false;
  // An OpenGL ES 3.0 context instead of desktop GL 3.3 core (always so on Android builds).
#if defined(GAME_GLES) || defined(__EMSCRIPTEN__)
  bool gles = true;
#else
  bool gles = false;
#endif
};

// The SDL window with its OpenGL context: GL 3.3 core on the desktop, GL ES 3.0 on Android
// (or when asked for).
//
// One exists at a time (Window::Current()). It must outlive the Engine that renders into it, so
// that GPU objects are freed while the context still exists. Everything here runs on the main
// thread.
class Window {
 public:
  // Opens the window and makes its context current; logs the reason and returns nullptr when
  // SDL or the GL context can't be had (no display, no GL 3.3).
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  static Window* Current();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Every SDL event pumped, in the order SDL delivers them, before the window's own handling
  // (resize, focus, quit). Listeners are called on the main thread during PumpEvents. The id
  // removes the listener; remove it before whatever it captures goes away. A listener added or
  // removed while events are delivered takes effect from the next event.
  using EventListener = std::function<void(const SDL_Event&)>;
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  // Called with false when the window loses input focus or is minimised, and with true when it
  // gets focus back: the game's pause-on-focus-loss hook. Same id rules as event listeners.
  using FocusListener = std::function<void(bool focused)>;
  int AddFocusListener(FocusListener listener);
  void RemoveFocusListener(int id);

  // Takes every pending event from SDL and hands it out. The main loop calls this once a frame,
  // before the engine's frame (whose step 1 then reads what the input layer collected). F11 and
  // Alt+Enter switch fullscreen on and off.
  void PumpEvents();
  // Sleeps until an event arrives or `seconds` have passed; true when woken by an event, which
  // stays for the next PumpEvents. With `pressesOnly`, only what a player does on purpose (a key,
  // button or touch pressed or let go, the close button, a focus or size change) ends the wait;
  // pointer motion and the rest are kept and the wait goes on.
  bool WaitForEvent(double seconds, bool pressesOnly);
  // Without waiting: whether an event (with `pressesOnly`, a press as above) is pending. What it
  // takes from SDL stays for the next PumpEvents.
  bool HasPendingEvent(bool pressesOnly);

  // The close button, or SDL_QUIT.
  bool quitRequested() const { return _quitRequested; }
  bool focused() const { return _focused; }
  // The size the GL drawable has, in pixels; on high-DPI displays larger than windowSize().
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return _fullscreen; }
  void SetSize(int width, int height);
  void SetVsync(bool vsync);
  bool offscreen() const { return _offscreen; }

  // Shows the frame drawn into the default framebuffer.
  void SwapBuffers();
  // Whether ShowPart works here: the GL can copy a part of the back buffer to the window (X11's
  // GLX, where the driver offers it). Elsewhere a frame is shown by a swap.
  bool canShowParts() const { return _partPresenter != nullptr; }
  // Shows `rects` of the default framebuffer (pixels x0 y0 x1 y1 from the bottom-left, x1 and y1
  // past the end) instead of swapping: the back buffer keeps the whole frame, and true says so.
  // After the window was uncovered the whole frame is shown, since the window's own pixels may be
  // lost. After its size changed (or where parts cannot be shown) the frame is swapped instead
  // and false returned: the back buffer then holds nothing, and the next frame must be drawn
  // whole.
  bool ShowParts(const std::vector<glm::ivec4>& rects);
  SDL_Window* sdlWindow() const { return _window; }

 private:
  Window() = default;
  // The next event to hand out: those taken while waiting, then SDL's queue.
  bool NextEvent(SDL_Event& event);

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  std::unique_ptr<PartPresenter> _partPresenter;
  bool _showWhole = true;    // the next ShowParts shows the whole frame
  bool _sizeChanged = true;  // the size changed since the last frame shown: swap the next one
  glm::ivec2 _shownSize{0};  // the drawable's size when the last frame was shown
  bool _quitRequested = false;
  bool _focused = true;
  bool _fullscreen = false;
  bool _offscreen = false;
  int _nextId = 1;
  std::vector<std::pair<int, EventListener>> _eventListeners;
  std::vector<std::pair<int, FocusListener>> _focusListeners;
  std::vector<SDL_Event> _waited;  // taken from SDL while waiting, handed out by PumpEvents
  size_t _nextWaited = 0;
};

}  // namespace engine
