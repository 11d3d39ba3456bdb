#include "game_state/access_settings.h"

#include <cstdlib>
#include <limits>

#include "engine/input/input.h"
#include "engine/services/settings_store.h"
#include "engine/ui/canvas.h"

namespace {

// A stored percentage read as the nearest allowed choice. The store clamps (and logs) values
// outside the choices' span; one between two choices is snapped to the nearer.
int StoredChoice(const char* key, const std::array<int, 3>& choices) {
  int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
  for (int c : choices) {
    low = std::min(low, c);
    high = std::max(high, c);
  }
  return AccessSettings::Nearest(choices,
                                 engine::Settings::GetIntInRange(key, choices[0], low, high));
}

bool StoredSwitch(const char* key, bool fallback) {
  return engine::Settings::GetIntInRange(key, fallback ? 1 : 0, 0, 1) == 1;
}

}  // namespace

int AccessSettings::Nearest(const std::array<int, 3>& choices, int value) {
  int best = choices[0];
  for (int c : choices) {
    if (std::abs(static_cast<long>(c) - value) < std::abs(static_cast<long>(best) - value))
      best = c;
  }
  return best;
}

int AccessSettings::GameSpeedPercent() {
  return StoredChoice(GAME_SPEED, GAME_SPEEDS);
}

int AccessSettings::UiScalePercent() {
  return StoredChoice(UI_SCALE, UI_SCALES);
}

bool AccessSettings::ReducedMotion() {
  return StoredSwitch(REDUCED_MOTION, false);
}

bool AccessSettings::Haptics() {
  return StoredSwitch(HAPTICS, true);
}

void AccessSettings::SetGameSpeedPercent(int percent) {
  engine::Settings::SetInt(GAME_SPEED, Nearest(GAME_SPEEDS, percent));
}

void AccessSettings::SetUiScalePercent(int percent) {
  const int scale = Nearest(UI_SCALES, percent);
  engine::Settings::SetInt(UI_SCALE, scale);
  engine::Canvas::SetUserScale(static_cast<float>(scale) / 100.0f);
}

void AccessSettings::SetReducedMotion(bool on) {
  engine::Settings::SetInt(REDUCED_MOTION, on ? 1 : 0);
}

void AccessSettings::SetHaptics(bool on) {
  engine::Settings::SetInt(HAPTICS, on ? 1 : 0);
  engine::Input::SetRumbleEnabled(on);
}

void AccessSettings::Apply() {
  engine::Canvas::SetUserScale(UiScale());
  engine::Input::SetRumbleEnabled(Haptics());
}
