#pragma once

namespace engine {
class Engine;
}

// Registers every scene of the game (and the engine's demo scenes) with the engine.
void RegisterScenes(engine::Engine& engine);

// The scene a normal start opens.
inline constexpr const char* kFirstScene = "Privacy";
