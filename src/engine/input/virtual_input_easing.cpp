#include "engine/input/virtual_input_easing.h"

#include <algorithm>
#include <cmath>

namespace engine::input_easing {

float StepKeyProgress(float progress, bool held, float realDelta) {
  const float dt = std::max(realDelta, 0.0f);
  progress += held ? dt / RISE_SECONDS : -dt / FALL_SECONDS;
  return std::clamp(progress, 0.0f, 1.0f);
}

float KeyAxisValue(float progress) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  return p * p * (3.0f - 2.0f * p);
}

float PadResponse(float value) {
  // Half linear, half cubic: a stick pushed halfway asks for about a third.
  const float v = std::clamp(value, -1.0f, 1.0f);
  return 0.45f * v + 0.55f * v * v * v;
}

}  // namespace engine::input_easing
