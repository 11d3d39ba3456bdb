#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace settings_ui {
inline constexpr const char* kSensitivitySlider = "SteeringSensitivitySlider";
inline constexpr const char* kAimAssistToggle = "AimAssistToggle";
}  // namespace settings_ui

// How the stick feels, below the steering scheme on the settings screen and the flight's
// controls panel: the steering sensitivity (a slider 0..100 with its number) and the aim assist
// switch, in a column `width` wide whose top-left is `at` on `content`. Both are stored at once
// and steer the plane from its next physics step.
void BuildSteeringFeelRows(engine::Scene& scene, engine::Transform& content,
                           const std::string& prefix, engine::vec2 at, float width);
// The height the rows take.
inline constexpr float STEERING_FEEL_ROWS_HEIGHT = 108.0f;
