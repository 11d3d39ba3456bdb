#include "engine/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Over the budget by more than this, the picture shrinks; under this share of it, it may grow.
constexpr double kOver = 1.05, kUnder = 0.75;
// Windows in a row well under the budget before the picture grows a step: a second at 60 fps, so
// that a busy moment passing does not make it grow and shrink by turns.
constexpr int kCalmWindows = 4;
// Where a new scale aims: a little inside the budget, so that it is not at the edge at once.
constexpr double kAim = 0.9;

}  // namespace

bool DynamicResolution::AddFrame(double workSeconds, double budgetSeconds) {
  if (budgetSeconds <= 0.0 || !(workSeconds >= 0.0)) return false;
  _work[static_cast<size_t>(_count++)] = workSeconds;
  if (_count < kWindow) return false;
  _count = 0;
  std::array<double, kWindow> sorted = _work;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  const double median = sorted[kWindow / 2];
  _lastMedian = median;
  const float lowest = std::clamp(std::ceil(minScale / kStep) * kStep, kStep, 1.0f);
  float next = _scale;
  _calm = median < budgetSeconds * kUnder ? _calm + 1 : 0;
  if (median > budgetSeconds * kOver && _scale > lowest) {
    const double fit = _scale * std::sqrt(budgetSeconds * kAim / median);
    next = std::floor(static_cast<float>(fit) / kStep) * kStep;
    next = std::clamp(std::min(next, _scale - kStep), lowest, 1.0f);
  } else if (_calm >= kCalmWindows && _scale < 1.0f) {
    const float up = std::min(_scale + kStep, 1.0f);
    const double ratio = static_cast<double>(up) / static_cast<double>(_scale);
    if (median * ratio * ratio < budgetSeconds * kAim) next = up;
  }
  if (next == _scale) return false;
  _calm = 0;
  _scale = next;
  return true;
}

}  // namespace engine
