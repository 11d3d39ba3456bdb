#include "engine/platform/platform.h"

#include <cstdio>
#include <string>

#include "engine/platform/web.h"
#include "engine/platform/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/stack.h>
#endif

namespace engine {

WindowPlatform::WindowPlatform(Window& window, int frameCap, double fixedStep)
    : _window(window),
      _minFrameSeconds(frameCap > 0 ? 1.0 / frameCap : 0.0),
      _fixedStep(fixedStep) {}

bool WindowPlatform::FrameDue() {
  if (!_lastStart) return true;
  const double since =
      std::chrono::duration<double>(Clock::now() - *_lastStart).count() + kDueSlackSeconds;
  const bool capOver = since >= _minFrameSeconds;
  if (capOver && !(idle() && since < kIdleFrameSeconds)) return true;
  // Before the cap's interval is over only a press starts a frame; on a still screen after it,
  // any event does, as the desktop's waits do.
  return _window.HasPendingEvent(!capOver);
}

double WindowPlatform::BeginFrame() {
  Clock::time_point now = Clock::now();
  double delta = 1.0 / 60.0;
  if (_lastStart) {
    const auto since = [&] {
      return std::chrono::duration<double>(Clock::now() - *_lastStart).count();
    };
#ifdef __EMSCRIPTEN__
    // The browser must never wait inside a frame: FrameDue has skipped the animation frames
    // before this one, and the work time was taken at the end of the last frame.
    static_cast<void>(since);
#else
    _lastWorkSeconds = since();
    // Sleeps until the frame is due, not polling: a press (a key, a click, a touch) ends the
    // sleep at once, so that the player is answered now rather than at the next due frame.
    if (since() < _minFrameSeconds && !_window.WaitForEvent(_minFrameSeconds - since(), true)) {
      // On a still screen (nothing new shown for a while) the loop sleeps on until any event or
      // the idle interval: the game's logic ticks a few times a second, not at the frame cap.
      if (idle() && since() < kIdleFrameSeconds)
        _window.WaitForEvent(kIdleFrameSeconds - since(), false);
    }
#endif
    now = Clock::now();
    delta = std::chrono::duration<double>(now - *_lastStart).count();
  }
  _lastStart = now;
  _window.PumpEvents();
  return _fixedStep > 0.0 ? _fixedStep : delta;
}

void WindowPlatform::EndFrame() {
  if (!_skipSwap) {
    if (_parts) {
      _backBufferKept = _window.ShowParts(*_parts);
    } else {
      _backBufferKept = false;
      _window.SwapBuffers();
    }
    ++_swaps;
  }
  _unchangedFrames = _skipSwap ? _unchangedFrames + 1 : 0;
  _skipSwap = false;
  _parts.reset();
#ifdef __EMSCRIPTEN__
  if (_lastStart)
    _lastWorkSeconds = std::chrono::duration<double>(Clock::now() - *_lastStart).count();
#endif
}

bool WindowPlatform::canShowParts() const {
  return _window.canShowParts();
}

bool WindowPlatform::quitRequested() const {
  return _window.quitRequested();
}

namespace {

// One pass of the loop; false once the loop is over.
bool RunOneFrame(Engine& engine, Platform& platform, const MainLoopOptions& options, int& frames) {
  if (platform.quitRequested() || engine.quitRequested()) return false;
  if (options.maxFrames && frames >= *options.maxFrames) return false;
  const double delta = platform.BeginFrame();
  engine.Frame(delta);
  ++frames;
  if (options.afterFrame) options.afterFrame(frames);
  platform.EndFrame();
  return true;
}

#ifdef __EMSCRIPTEN__
struct BrowserLoop {
  Engine* engine;
  Platform* platform;
  const MainLoopOptions* options;
  int frames;
  std::string shownScene;
};

void BrowserFrame(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  if (!loop.platform->FrameDue()) return;
  if (!RunOneFrame(*loop.engine, *loop.platform, *loop.options, loop.frames)) {
    emscripten_cancel_main_loop();
    web::NotifyStopped();
    return;
  }
  // The page's console says when a scene's first frame is on screen (load times, tests).
  if (loop.engine->activeSceneName() != loop.shownScene) {
    loop.shownScene = loop.engine->activeSceneName();
    std::printf("Scene \"%s\" on screen after frame %d\n", loop.shownScene.c_str(), loop.frames);
  }
}
#endif

}  // namespace

int RunMainLoop(Engine& engine, Platform& platform, const MainLoopOptions& options) {
  int frames = 0;
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it runs one frame per animation frame (paced by the display,
  // paused while the tab is hidden). This call does not return: it unwinds to the browser, and
  // the callers' objects (the engine, the window, the store) stay where they are for the life of
  // the page. Their stack memory must stay theirs too: unwinding through code that can catch
  // exceptions moves the stack pointer back up over them, so the page moves it down again below
  // this frame (Module.gameStackTop, web/shell.js) before any frame or event runs.
  static BrowserLoop loop;
  loop = {&engine, &platform, &options, 0, {}};
  EM_ASM({ Module.gameStackTop = $0; }, emscripten_stack_get_current());
  emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, 1);
#endif
  while (RunOneFrame(engine, platform, options, frames)) {
  }
  return frames;
}

}  // namespace engine
