/*
 * Builds the four systems from one set of options, then forwards the window's events to the input
 * system until this object is destroyed.
 */
#include "engine/platform/game_systems.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// An offscreen window counts as no window here, yet its events still reach the input through the
// listener.
bool OpensDevices(const Window* window) {
  return window != nullptr && !window->offscreen();
}

InputSystem::Options InputOptions(const GameSystems::Options& options) {
  InputSystem::Options input;
  input.openDevices = OpensDevices(options.window);
  input.desktopBindings = options.desktopBindings;
  return input;
}

AudioSystem::Options AudioOptions(const GameSystems::Options& options) {
  AudioSystem::Options audio;
  audio.openDevice = OpensDevices(options.window);
  return audio;
}

}  // namespace

// Members initialise in the order the header declares them, whatever the order here, so moving a
// reference there changes the order of the AddSystem calls.
GameSystems::GameSystems(Engine& engine, const Options& options)
    : input(engine.AddSystem(std::make_unique<InputSystem>(InputOptions(options)))),
      ui(engine.AddSystem(std::make_unique<UiSystem>())),
      physics(engine.AddSystem(std::make_unique<PhysicsWorld>())),
      audio(engine.AddSystem(std::make_unique<AudioSystem>(AudioOptions(options)))),
      _window(options.window) {
  if (_window != nullptr) {
    InputSystem* events = &input;
    _windowListener = _window->AddEventListener(
        [events](const SDL_Event& event) { events->HandleSdlEvent(event); });
  }
}

GameSystems::~GameSystems() {
  // Uses the window again, so a non-null window must outlive this object.
  if (_window != nullptr) _window->RemoveEventListener(_windowListener);
}

}  // namespace engine
