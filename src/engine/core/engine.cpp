#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/core/template.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// More steps than this in one frame means the game has fallen far behind (a tiny fixed step);
// the rest of the backlog is dropped rather than freezing the frame.
constexpr int kMaxPhysicsStepsPerFrame = 50;
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine::Engine() : _scheduler(_time) {
  assert(g_current == nullptr && "only one Engine at a time");
  g_current = this;
}

Engine::~Engine() {
  // Components disable and unsubscribe while the systems they use still exist.
  _scene.DestroyAll();
  _scheduler.Clear();
  _systems.clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current != nullptr && "no Engine exists");
  return *g_current;
}

bool Engine::Exists() {
  return g_current != nullptr;
}

void Engine::Frame(double realDelta) {
  // 1. Input.
  for (auto& system : _systems) system->ReadInput();

  // 2. Clocks.
  realDelta = std::max(0.0, realDelta);
  _time.frame += 1;
  _time.realDelta = realDelta;
  _time.realTime += realDelta;
  _time.gameDelta = std::min(realDelta, Time::kMaxFrameDelta) * _time.timeScale * _time.gameSpeed;
  _time.gameTime += _time.gameDelta;

  // 3. First activations.
  _scene.RunFirstActivations();

  // 4. Physics steps on the game-time accumulator.
  _time.accumulator += _time.gameDelta;
  int steps = 0;
  while (_time.accumulator + kStepEpsilon >= _time.fixedStep) {
    if (++steps > kMaxPhysicsStepsPerFrame) {
      _time.accumulator = 0.0;
      break;
    }
    const double step = _time.fixedStep;
    _time.accumulator -= step;
    _time.fixedTime += step;
    _time.inPhysicsStep = true;
    _scene.RunPhysicsStepCallbacks();
    for (auto& system : _systems) system->StepPhysics(static_cast<float>(step));
    _time.inPhysicsStep = false;
  }

  // 5. Newcomers' first activations, frame callbacks, scheduled calls and sequences.
  _scene.RunFirstActivations();
  _scene.RunFrameCallbacks();
  _scheduler.RunDue();

  // 6. Render.
  for (auto& system : _systems) system->BeforeRender();
  for (auto& system : _systems) system->Render();
  for (auto& system : _systems) system->AfterRender();

  // 7. End of frame.
  _scheduler.RunEndOfFrame();

  // 8. Deferred destroys, then a requested scene load.
  _scene.FlushDestroys();
  if (_pendingLoad) {
    std::string name = std::move(*_pendingLoad);
    _pendingLoad.reset();
    PerformSceneLoad(name);
  }
}

void Engine::RunFrames(int count, double realDelta) {
  for (int i = 0; i < count && !_quitRequested; ++i) Frame(realDelta);
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  _scenes[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
  return _scenes.count(name) != 0;
}

bool Engine::CheckSceneKnown(const std::string& name) const {
  if (HasScene(name)) return true;
  Log::Error("Scene \"" + name + "\" is not registered; staying in \"" + _activeScene + "\"");
  return false;
}

bool Engine::LoadScene(const std::string& name) {
  if (!CheckSceneKnown(name)) return false;
  _pendingLoad = name;
  return true;
}

void Engine::ReloadScene() {
  if (!_activeScene.empty()) _pendingLoad = _activeScene;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!CheckSceneKnown(name)) return false;
  PerformSceneLoad(name);
  return true;
}

void Engine::PerformSceneLoad(const std::string& name) {
  if (beforeSceneLoad) beforeSceneLoad(name);
  _scene.DestroyAllExceptSurvivors();
  _activeScene = name;
  _time.sceneLoadGameTime = _time.gameTime;
  ++_sceneLoads;
  {
    Scene::ConstructionScope scope(_scene);
    _scenes.at(name)(_scene);
  }
  for (auto& system : _systems) system->SceneLoaded();
}

bool LoadScene(const std::string& name) {
  return Engine::Current().LoadScene(name);
}
void ReloadScene() {
  Engine::Current().ReloadScene();
}
const std::string& ActiveSceneName() {
  return Engine::Current().activeSceneName();
}

// ---- templates ----

namespace {
// Builds a copy of `prefab` under `parent`; `place` positions it before its creation callbacks.
template <class Place>
SceneObject* SpawnPlaced(const Template& prefab, Transform* parent, Place&& place) {
  if (!prefab) {
    Log::Error("Spawn: template \"" + prefab.name + "\" has no builder");
    return nullptr;
  }
  Scene& scene = CurrentScene();
  Scene::ConstructionScope scope(scene);
  SceneObject& root = prefab.build(scene);
  if (parent != nullptr) root.transform().SetParent(parent, false);
  place(root.transform());
  return &root;
}
}  // namespace

SceneObject* Spawn(const Template& prefab, const vec3& position, const quat& rotation,
                   Transform* parent) {
  return SpawnPlaced(prefab, parent,
                     [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

SceneObject* Spawn(const Template& prefab, Transform* parent) {
  return SpawnPlaced(prefab, parent, [](Transform&) {});
}

}  // namespace engine
