#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Window;

// What the main loop needs from the outside world: when the next frame starts and how much real
// time passed, where the finished frame goes, and whether to stop. The SDL window and the
// headless clock are its two implementations; the loop itself is the same for both.
class Platform {
 public:
  virtual ~Platform() = default;
  // Waits until the next frame may start (the frame cap) and returns the real seconds since the
  // previous one. Also collects device events.
  virtual double BeginFrame() = 0;
  // Called after the engine's frame: shows the picture.
  virtual void EndFrame() = 0;
  virtual bool quitRequested() const = 0;
  // Where the frames are driven from outside (the browser's animation frames, which must never
  // wait): whether a frame is due now. A call that says no is skipped and costs nothing.
  virtual bool FrameDue() { return true; }
};

// No window, no sound device, a fixed 60 Hz clock that never waits: tests, CI, benchmarks and the
// self-playing demo.
class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(double frameSeconds = 1.0 / 60.0) : _frameSeconds(frameSeconds) {}
  double BeginFrame() override { return _frameSeconds; }
  void EndFrame() override {}
  bool quitRequested() const override { return false; }

 private:
  double _frameSeconds;
};

// The SDL window: pumps its events, measures real time, caps the frame rate (on top of vsync,
// which may be off or ignored by the driver) and swaps buffers.
class WindowPlatform : public Platform {
 public:
  // frameCap: most frames per second; 0 for no cap. `fixedStep` > 0 replaces the measured real
  // delta with a fixed one (offscreen screenshots want the same frames on every machine).
  WindowPlatform(Window& window, int frameCap = 60, double fixedStep = 0.0);
  double BeginFrame() override;
  void EndFrame() override;
  bool quitRequested() const override;
  // In the browser the cap and the still screen's interval are kept by skipping animation
  // frames: a frame is due once its interval is nearly over (the next animation frame would be
  // late), or at once when a press is pending.
  bool FrameDue() override;
  // Changes the cap from the next frame on (a menu needs fewer frames than a flight).
  void SetFrameCap(int frameCap) { _minFrameSeconds = frameCap > 0 ? 1.0 / frameCap : 0.0; }
  // The frame just run drew nothing new: the window keeps showing the last one.
  void SkipNextSwap() { _skipSwap = true; }
  // Shows only `rects` of the frame just drawn at the next EndFrame (pixels x0 y0 x1 y1 from the
  // bottom-left, x1 and y1 past the end), copied from the back buffer, which keeps the whole
  // frame for the next one to be drawn onto. Where the window cannot (canShowParts() false) the
  // frame is swapped as usual.
  void ShowParts(const std::vector<glm::ivec4>& rects) { _parts = rects; }
  bool canShowParts() const;
  // The back buffer still holds the last frame shown: it was shown with ShowPart, not swapped.
  bool backBufferKept() const { return _backBufferKept; }
  // Frames shown (buffers swapped, or parts shown) so far.
  long swaps() const { return _swaps; }
  // How long the frame before this one took, its swap included and the wait for the next due
  // frame left out, in seconds (0 before the second frame).
  double lastFrameWorkSeconds() const { return _lastWorkSeconds; }
  // Nothing new has been shown for kIdleAfterFrames frames: the loop then runs a frame every
  // kIdleFrameSeconds, or at once when an event arrives.
  bool idle() const { return _unchangedFrames >= kIdleAfterFrames && _minFrameSeconds > 0.0; }
  static constexpr int kIdleAfterFrames = 15;
  static constexpr double kIdleFrameSeconds = 0.1;
  // How early an animation frame may start a frame: half of a 60 Hz display's interval, so that a
  // cap of 30 runs every second animation frame rather than every third.
  static constexpr double kDueSlackSeconds = 0.008;

 private:
  using Clock = std::chrono::steady_clock;
  Window& _window;
  double _minFrameSeconds;
  double _fixedStep;
  bool _skipSwap = false;
  std::optional<std::vector<glm::ivec4>> _parts;
  bool _backBufferKept = false;
  long _swaps = 0;
  int _unchangedFrames = 0;
  double _lastWorkSeconds = 0.0;
  std::optional<Clock::time_point> _lastStart;
};

struct MainLoopOptions {
  std::optional<int> maxFrames;  // stop after this many frames
  // After each frame has rendered and before it is shown (screenshots hook in here); gets the
  // 1-based number of the frame just run.
  std::function<void(int frame)> afterFrame;
};

// Runs frames until the platform or the game asks to quit, or maxFrames have run. Returns the
// number of frames run.
int RunMainLoop(Engine& engine, Platform& platform, const MainLoopOptions& options);

}  // namespace engine
