#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Frame-time percentiles of a run: the milliseconds of each frame, from one frame's start to the
// next. Summary() gives p50, p95 and p99 (and the frame rate at the median).
class FrameTimes {
 public:
  void Add(double milliseconds) { _samples.push_back(milliseconds); }
  size_t count() const { return _samples.size(); }
  // The value below which `fraction` (0..1) of the frames lie; 0 without frames.
  double Percentile(double fraction) const;
  std::string Summary() const;

 private:
  std::vector<double> _samples;
};

// Where a rendered frame's time goes, pass by pass. While enabled, Mark waits for the GL to
// finish what was issued since the previous mark (so a software or threaded driver's deferred
// work is charged to the pass that issued it) and adds the time to the named pass. That wait
// costs a little parallelism, so it is off unless asked for (--log-frame-times). Plain CPU
// clocks and glFinish exist everywhere GL does, GLES 3.0 included.
class PassTimer {
 public:
  bool enabled = false;
  // Measures one frame in this many, so that the waits leave the other frames' pace as it is.
  int sampleEvery = 1;
  void BeginFrame();
  // Whether the frame begun last is measured (its passes waited for the GL).
  bool measuring() const { return enabled && _measuring; }
  void Mark(const char* pass);
  // Adds `amount` to a per-frame tally (draw calls, triangles) of a measured frame, reported as a
  // mean a frame.
  void Count(const char* what, double amount);
  // A figure read in some of the measured frames only (one that is costly to ask for), reported
  // as its mean over the frames that gave it.
  void Sample(const char* what, double amount);
  // One line per pass: median and mean milliseconds per frame and share of the measured total.
  std::string Summary() const;

 private:
  struct Pass {
    std::string name;
    std::vector<double> perFrame;  // milliseconds, one entry per frame
  };
  using Clock = std::chrono::steady_clock;
  Pass& Find(const char* name);

  std::vector<Pass> _passes;
  std::vector<std::pair<std::string, double>> _counts;
  struct Sampled {
    std::string name;
    double total = 0.0;
    size_t samples = 0;
  };
  std::vector<Sampled> _sampled;
  Clock::time_point _last;
  size_t _frames = 0;  // frames measured
  long _begun = 0;     // frames begun while enabled
  bool _measuring = false;
};

}  // namespace engine
