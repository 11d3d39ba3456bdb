#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// The flight level "Gameplay1": the country, the take-off platform with the plane on it, the
// level's bounds and everything that plays a level.
void BuildGameplayScene(engine::Scene& scene);
// The world height of the flight scene's ground at (x, z).
float GameplayGroundHeight(float x, float z);
void RegisterGameplayScene(engine::Engine& engine);
