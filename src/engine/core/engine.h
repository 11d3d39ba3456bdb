#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {

// Builds a scene's objects into the (emptied) scene. Runs inside a construction scope.
using SceneBuilder = std::function<void(Scene&)>;

// The running game: the clocks, the scene with its objects, the sequences and scheduled calls,
// the scene registry and the platform systems. One exists at a time (the program's, or a test's);
// game code reaches it through Engine::Current() and the static helpers (Time, FindFirst, ...).
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  Scene& scene() { return _scene; }
  TimeState& time() { return _time; }
  Scheduler& scheduler() { return _scheduler; }

  // Runs one frame, `realDelta` seconds of real time after the previous one:
  //  1 input; 2 clocks; 3 first activations; 4 physics steps (physics-step callbacks, the
  //  simulation step, contacts); 5 first activations of newcomers, frame callbacks, scheduled
  //  calls, sequences; 6 render; 7 end-of-frame sequences; 8 deferred destroys, then a
  //  requested scene load.
  void Frame(double realDelta);
  // Runs `count` frames of `realDelta` each (the headless fixed clock).
  void RunFrames(int count, double realDelta = 1.0 / 60.0);

  // Systems take part in the frame in the order they were added; the engine owns them.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    _systems.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : _systems) {
      if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
    }
    return nullptr;
  }

  // The scene registry. Loads take effect at the end of the frame; an unknown name is logged
  // and refused (the current scene stays).
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  bool LoadScene(const std::string& name);
  void ReloadScene();
  // Loads at once, outside a frame (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return _activeScene; }
  uint64_t sceneLoadCount() const { return _sceneLoads; }
  // Called with the scene's name just before a scene is built (every load and reload), so that
  // the program can start work the coming scene will want.
  std::function<void(const std::string& name)> beforeSceneLoad;

  // Asks the program to end after this frame (the application shell's quit).
  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

 private:
  // Logs and returns false for a name no scene was registered under.
  bool CheckSceneKnown(const std::string& name) const;
  void PerformSceneLoad(const std::string& name);

  TimeState _time;
  Scene _scene;
  Scheduler _scheduler;
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  std::map<std::string, SceneBuilder> _scenes;
  std::string _activeScene;
  std::optional<std::string> _pendingLoad;
  uint64_t _sceneLoads = 0;
  bool _quitRequested = false;
};

// Loads a registered scene by name at the end of the frame; logs and refuses an unknown name.
bool LoadScene(const std::string& name);
void ReloadScene();
const std::string& ActiveSceneName();

}  // namespace engine
