/*
 * Gathers frame and pass timings and turns them into report text. BeginFrame decides whether a
 * frame is measured and opens a zero entry in each known pass; Mark, Count and Sample do nothing
 * unless that decision was yes. A Mark charges the time since the previous mark, or since
 * BeginFrame, to the pass it names, so it belongs at the end of that pass. The summaries only read
 * what was gathered.
 */
#include "engine/render/frame_profile.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/render/gl.h"

namespace engine {

namespace {

// Takes a copy because nth_element reorders its input. An even count gives the upper middle value:
// 1, 2, 3, 4 picks index 2, so 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
  char text[160];
  std::snprintf(text, sizeof(text), format, a, b, c, d);
  return text;
}

}  // namespace

// Nearest rank, without interpolation: for 10 samples and 0.95, 0.95 * 9 + 0.5 = 9.05 picks index
// 9, the largest.
double FrameTimes::Percentile(double fraction) const {
  if (_samples.empty()) return 0.0;
  std::vector<double> sorted = _samples;
  std::sort(sorted.begin(), sorted.end());
  const double at = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<size_t>(at + 0.5)];
}

std::string FrameTimes::Summary() const {
  const double p50 = Percentile(0.50);
  return "Frame times over " + std::to_string(_samples.size()) + " frames: " +
         Format("p50 %.2f ms (%.1f fps), p95 %.2f ms, p99 %.2f ms", p50,
                p50 > 0.0 ? 1000.0 / p50 : 0.0, Percentile(0.95), Percentile(0.99));
}

void PassTimer::BeginFrame() {
  if (!enabled) return;
  // With sampleEvery 3, frames 0, 3 and 6 are measured. The max keeps a setting of 0 from dividing
  // by zero.
  _measuring = _begun++ % std::max(sampleEvery, 1) == 0;
  if (!_measuring) return;
  ++_frames;
  for (Pass& p : _passes) p.perFrame.push_back(0.0);
  _last = Clock::now();
}

PassTimer::Pass& PassTimer::Find(const char* name) {
  for (Pass& p : _passes) {
    if (p.name == name) return p;
  }
  // Zeros stand in for the measured frames before this pass appeared. _frames already includes the
  // current one, so Mark finds an entry at back().
  _passes.push_back({name, std::vector<double>(_frames, 0.0)});
  return _passes.back();
}

void PassTimer::Mark(const char* pass) {
  if (!measuring()) return;
  glFinish();
  const Clock::time_point now = Clock::now();
  Find(pass).perFrame.back() += std::chrono::duration<double, std::milli>(now - _last).count();
  _last = now;
}

void PassTimer::Count(const char* what, double amount) {
  if (!measuring()) return;
  for (auto& [name, total] : _counts) {
    if (name == what) {
      total += amount;
      return;
    }
  }
  _counts.emplace_back(what, amount);
}

void PassTimer::Sample(const char* what, double amount) {
  if (!measuring()) return;
  for (Sampled& s : _sampled) {
    if (s.name == what) {
      s.total += amount;
      ++s.samples;
      return;
    }
  }
  _sampled.push_back({what, amount, 1});
}

std::string PassTimer::Summary() const {
  double total = 0.0;
  for (const Pass& p : _passes) {
    total += std::accumulate(p.perFrame.begin(), p.perFrame.end(), 0.0);
  }
  std::string out = "Render passes over " + std::to_string(_frames) + " frames (ms a frame):";
  for (const Pass& p : _passes) {
    const double sum = std::accumulate(p.perFrame.begin(), p.perFrame.end(), 0.0);
    const double mean = p.perFrame.empty() ? 0.0 : sum / static_cast<double>(p.perFrame.size());
    out += "\n  " + p.name +
           Format(": median %.2f, mean %.2f, %.0f%%", Median(p.perFrame), mean,
                  total > 0.0 ? 100.0 * sum / total : 0.0);
  }
  for (const auto& [name, amount] : _counts) {
    out += "\n  " + name +
           Format(": %.0f a frame", _frames > 0 ? amount / static_cast<double>(_frames) : 0.0);
  }
  // An entry is made with its first sample, so the divisor is at least 1.
  for (const Sampled& s : _sampled) {
    out += "\n  " + s.name +
           Format(": %.0f a frame (%.0f frames asked)", s.total / static_cast<double>(s.samples),
                  static_cast<double>(s.samples));
  }
  return out;
}

}  // namespace engine
