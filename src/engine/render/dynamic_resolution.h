#pragma once

#include <array>

namespace engine {

// Picks the size the cameras draw at from how long frames take. A machine that cannot fill every
// pixel in time (a phone's GPU, a software rasteriser on two cores) keeps its frame rate with a
// slightly softer 3D picture instead of stepping at half the rate; the UI stays sharp. A machine
// that keeps up draws at full size.
//
// Frames come in windows; at the end of each the window's median work time (the frame without
// the pacing's sleep) is compared with the frame budget. Over it, the scale drops at once to
// where the pixel work (which goes with the square of the scale) should fit; well under it for
// a while, the scale climbs back one step at a time, and only where the step up should still fit.
// The scales are multiples of `kStep`, so that the pictures come in a handful of sizes.
class DynamicResolution {
 public:
  static constexpr int kWindow = 15;
  static constexpr float kStep = 1.0f / 16.0f;

  // The lowest scale it chooses (three quarters: the low quality's picture).
  float minScale = 0.75f;

  // Adds a drawn frame's work time against the frame budget, both in seconds (the budget of a
  // 60 fps cap is 1/60). Returns true when the scale changed with it.
  bool AddFrame(double workSeconds, double budgetSeconds);
  // Forgets the frames so far (a new scene's first frames load and compile, a new cap changes
  // the budget): the scale stays, and the next window starts afresh.
  void Restart() {
    _count = 0;
    _calm = 0;
  }
  float scale() const { return _scale; }
  // The median work time of the last full window, in seconds (0 before the first).
  double lastMedian() const { return _lastMedian; }

 private:
  std::array<double, kWindow> _work{};
  int _count = 0;
  int _calm = 0;  // windows in a row well under the budget
  float _scale = 1.0f;
  double _lastMedian = 0.0;
};

}  // namespace engine
