#include "airplane/steering_prefs.h"

#include <algorithm>

#include "engine/services/settings_store.h"

int SteeringPrefs::Sensitivity() {
  return engine::Settings::GetIntInRange(STEERING_SENSITIVITY, DEFAULT_SENSITIVITY, 0,
                                         MAX_SENSITIVITY);
}

void SteeringPrefs::SetSensitivity(int value) {
  engine::Settings::SetInt(STEERING_SENSITIVITY, std::clamp(value, 0, MAX_SENSITIVITY));
}

float SteeringPrefs::StickScaleFor(int sensitivity) {
  const float share = static_cast<float>(std::clamp(sensitivity, 0, MAX_SENSITIVITY)) /
                      static_cast<float>(MAX_SENSITIVITY);
  return 0.25f + 0.75f * share;
}

float SteeringPrefs::StickScale() {
  return StickScaleFor(Sensitivity());
}

bool SteeringPrefs::AimAssist() {
  return engine::Settings::GetInt(AIM_ASSIST, 1) != 0;
}

void SteeringPrefs::SetAimAssist(bool on) {
  engine::Settings::SetInt(AIM_ASSIST, on ? 1 : 0);
}
