#pragma once

#include <string>

namespace engine {
class Engine;
}

// A stand-in scene: it logs its name when it starts and loads `next` after two seconds of game
// time, so that a headless run goes through the scenes in the game's order.
void RegisterPlaceholderScene(engine::Engine& engine, const std::string& name,
                              const std::string& next);
