#pragma once

#include "scenes/settings_screen.h"

namespace settings_ui {
inline constexpr const char* kSensitivitySlider = "SteeringSensitivitySlider";
inline constexpr const char* kAimAssistToggle = "AimAssistToggle";
}  // namespace settings_ui

// How the stick feels, below the steering scheme on the settings screen and the flight's
// controls panel: the steering sensitivity (a slider 0..100 with its number) and the aim assist
// switch, a row each. Both are stored at once and steer the plane from its next physics step.
void AddSteeringFeelRows(SettingsRows& rows);
