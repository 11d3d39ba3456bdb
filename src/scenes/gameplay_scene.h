#pragma once

namespace engine {
class Engine;
class Scene;
}

// The flight level "Gameplay1": the country, the take-off platform with the plane on it, the
// level's bounds and everything that plays a level.
void BuildGameplayScene(engine::Scene& scene);
void RegisterGameplayScene(engine::Engine& engine);
