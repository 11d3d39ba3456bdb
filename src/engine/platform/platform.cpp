#include "engine/platform/platform.h"

#include <thread>

#include "engine/platform/window.h"

namespace engine {

WindowPlatform::WindowPlatform(Window& window, int frameCap, double fixedStep)
    : _window(window),
      _minFrameSeconds(frameCap > 0 ? 1.0 / frameCap : 0.0),
      _fixedStep(fixedStep) {}

double WindowPlatform::BeginFrame() {
  Clock::time_point now = Clock::now();
  double delta = 1.0 / 60.0;
  if (_lastStart) {
    const double elapsed = std::chrono::duration<double>(now - *_lastStart).count();
    if (elapsed < _minFrameSeconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(_minFrameSeconds - elapsed));
      now = Clock::now();
    }
    delta = std::chrono::duration<double>(now - *_lastStart).count();
  }
  _lastStart = now;
  _window.PumpEvents();
  return _fixedStep > 0.0 ? _fixedStep : delta;
}

void WindowPlatform::EndFrame() {
  if (!_skipSwap) _window.SwapBuffers();
  _skipSwap = false;
}

bool WindowPlatform::quitRequested() const {
  return _window.quitRequested();
}

int RunMainLoop(Engine& engine, Platform& platform, const MainLoopOptions& options) {
  int frames = 0;
  while (!platform.quitRequested() && !engine.quitRequested()) {
    if (options.maxFrames && frames >= *options.maxFrames) break;
    const double delta = platform.BeginFrame();
    engine.Frame(delta);
    ++frames;
    if (options.afterFrame) options.afterFrame(frames);
    platform.EndFrame();
  }
  return frames;
}

}  // namespace engine
