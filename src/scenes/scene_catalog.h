#pragma once

#include <string>

namespace engine {
class Engine;
}

// Registers every scene of the game (and the engine's demo scenes) with the engine.
void RegisterScenes(engine::Engine& engine);
// Whether RegisterScenes registers a scene of this name (asked before an engine exists).
bool SceneExists(const std::string& name);

// The scene a normal start opens.
inline constexpr const char* kFirstScene = "Privacy";
