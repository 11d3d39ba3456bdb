#pragma once

#include "engine/core/engine.h"

namespace engine {

class AudioSystem;
class InputSystem;
class PhysicsWorld;
class UiSystem;
class Window;

// The systems the game runs, added to `engine` in frame order: input first (the UI routes what
// it read), then the UI, the physics world and the sound. The game, the end-to-end tests and the
// scene tests all take their systems from here, so that they run the same frame.
//
//   engine::Engine engine;
//   engine::GameSystems systems(engine, {.window = window.get()});
//
// With a visible window the input opens the game controllers and sensors, the window's events
// feed the input, and the sound opens a device; without one (headless runs, tests, an offscreen
// window) nothing is opened. Create it right after the engine and let it go before the engine:
// the window listener it adds reaches into the input system.
class GameSystems {
 public:
  struct Options {
    Window* window = nullptr;
    // Arrow keys/WASD and the left stick drive "Roll" and "Pitch" (VirtualInput).
    bool desktopBindings = true;
  };

  GameSystems(Engine& engine, const Options& options);
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  InputSystem& input;
  UiSystem& ui;
  PhysicsWorld& physics;
  AudioSystem& audio;

 private:
  Window* _window;
  int _windowListener = 0;
};

}  // namespace engine
