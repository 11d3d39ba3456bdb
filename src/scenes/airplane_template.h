#pragma once

#include "engine/core/math.h"
#include "engine/core/scene.h"

// The player's plane as the flight scene places it: the model, its rigid body resting on its
// wheels, the flight model tuned for the country's size, take-off detection, crash and bounds
// handling with the resetter, trails off the wing tips and the plane's sound source.
namespace art {

inline constexpr const char* kLevelBoundsTag = "LevelBounds";

// Builds the plane at `position` (wheels on the ground at that height), nose along `heading`.
engine::SceneObject& BuildAirplane(engine::Scene& scene, const engine::vec3& position,
                                   const engine::quat& heading);

}  // namespace art
