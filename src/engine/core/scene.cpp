/*
 * Owns the scene's objects and takes their components through creation, enabling, frame and
 * physics passes and destruction. Refresh compares a component's flags with its state and makes
 * the callbacks that are due; one enabled for the first time waits in the start queue until
 * RunFirstActivations puts it in the pass lists. Destroy only marks and queues, and FlushDestroys
 * tears down and frees. Callbacks may create, disable or destroy at any point, so state is set
 * before a callback runs, and loops that make callbacks go by index, a copy or a moved-out queue.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Creation and destruction callbacks can create or destroy more; these bound the passes that
// drain such cascades so that a runaway chain cannot hang the frame.
constexpr int kMaxCascadePasses = 64;
constexpr size_t kPrefetchAhead = 8;

inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

template <class Fn>
void ForSubtree(SceneObject& object, Fn&& fn) {
  fn(object);
  // Children may be re-parented by callbacks; walk a copy.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) ForSubtree(child->sceneObject(), fn);
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
  // Run here, while the members still exist, because the teardown uses the lists and queues.
  DestroyAll();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  _objects.push_back(std::move(object));
  StructureChanged();
  if (parent != nullptr) ref.transform().SetParent(parent, false);
  return ref;
}

// ---- activation and enabling ----

void Scene::OnComponentAttached(Component& component) {
  StructureChanged();
  Refresh(component);
}

void Scene::Refresh(Component& c) {
  if (c._destroyed) return;
  // Queued duplicates do no harm: Refresh acts only on a difference between flags and state.
  if (_constructionDepth > 0) {
    _constructionQueue.emplace_back(&c);
    return;
  }
  SceneObject& object = *c._object;
  // _enabled is not asked here: a disabled component on an active object is still created.
  if (object.activeInHierarchy() && !c._created) {
    c._created = true;
    c.OnCreated();
    if (c._destroyed) return;
  }
  // Worked out after OnCreated, which may have changed either value.
  const bool want = c._enabled && object.activeInHierarchy();
  if (want && !c._inEnabledState) {
    c._inEnabledState = true;
    // A component that has started rejoins the passes at once. _startQueued keeps one that is
    // switched off and on before its start from being queued twice.
    if (c._started) {
      AddToPasses(c);
    } else if (!c._startQueued) {
      c._startQueued = true;
      _startQueue.emplace_back(&c);
    }
    c.OnEnabled();
  } else if (!want && c._inEnabledState) {
    c._inEnabledState = false;
    RemoveFromPasses(c);
    c.OnDisabled();
  }
}

void Scene::RefreshHierarchy(SceneObject& object) {
  const SceneObject* parent = object.parentObject();
  // Parents are settled before their children, so the parent's flag is already up to date: under
  // an inactive parent, a child with _activeSelf true gets false.
  const bool active = object._activeSelf && (parent == nullptr || parent->activeInHierarchy());
  const bool changed = active != object._activeInHierarchy;
  object._activeInHierarchy = active;
  if (changed && !active && Engine::Exists()) {
    for (const auto& c : object._components) Engine::Current().scheduler().StopAll(*c);
  }
  // Components may add components while being refreshed; index, don't iterate.
  for (size_t i = 0; i < object._components.size(); ++i) Refresh(*object._components[i]);
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) RefreshHierarchy(child->sceneObject());
}

void Scene::OnActiveChanged(SceneObject& object) {
  RefreshHierarchy(object);
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : _scene(scene) {
  ++_scene._constructionDepth;
}

Scene::ConstructionScope::~ConstructionScope() {
  // Only the outermost scope drains: with two nested, the inner exit leaves depth 1 and returns.
  // At depth 0 Refresh acts instead of queueing.
  if (--_scene._constructionDepth > 0) return;
  // Components attached by these callbacks land in the queue again; drain it.
  for (int pass = 0; pass < kMaxCascadePasses && !_scene._constructionQueue.empty(); ++pass) {
    std::vector<Ref<Component>> queue = std::move(_scene._constructionQueue);
    _scene._constructionQueue.clear();
    for (const Ref<Component>& ref : queue) {
      if (Component* c = ref.get()) _scene.Refresh(*c);
    }
  }
}

// ---- frame passes ----

void Scene::AddToPasses(Component& c) {
  // A negative slot means not listed, so adding twice changes nothing.
  if (!c._noFrameOverride && c._frameSlot < 0) {
    c._frameSlot = static_cast<int32_t>(_frameList.size());
    _frameList.push_back(&c);
  }
  if (!c._noPhysicsOverride && c._physicsSlot < 0) {
    c._physicsSlot = static_cast<int32_t>(_physicsList.size());
    _physicsList.push_back(&c);
  }
}

void Scene::RemoveFromPasses(Component& c) {
  RemoveFromFrameList(c);
  RemoveFromPhysicsList(c);
}

// A removed entry becomes a gap, so that a pass in progress keeps its indices; the gaps close
// after the pass.
void Scene::RemoveFromFrameList(Component& c) {
  if (c._frameSlot < 0) return;
  _frameList[static_cast<size_t>(c._frameSlot)] = nullptr;
  c._frameSlot = -1;
  _frameListDirty = true;
}

void Scene::RemoveFromPhysicsList(Component& c) {
  if (c._physicsSlot < 0) return;
  _physicsList[static_cast<size_t>(c._physicsSlot)] = nullptr;
  c._physicsSlot = -1;
  _physicsListDirty = true;
}

// Removing B from [A, B, C] leaves [A, null, C]; here C moves from slot 2 to 1, order kept. Both
// lists are closed up, so this must not run while either pass is in progress: its count was fixed
// at the start and would reach past the end.
void Scene::CompactLists() {
  auto compact = [](std::vector<Component*>& list, bool& dirty, int32_t Component::*slot) {
    if (!dirty) return;
    size_t out = 0;
    for (Component* c : list) {
      if (c == nullptr) continue;
      c->*slot = static_cast<int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
    dirty = false;
  };
  compact(_frameList, _frameListDirty, &Component::_frameSlot);
  compact(_physicsList, _physicsListDirty, &Component::_physicsSlot);
}

void Scene::RunFirstActivations() {
  for (int pass = 0; pass < kMaxCascadePasses && !_startQueue.empty(); ++pass) {
    std::vector<Ref<Component>> queue = std::move(_startQueue);
    _startQueue.clear();
    for (const Ref<Component>& ref : queue) {
      Component* c = ref.get();
      if (c == nullptr) continue;
      // Cleared even when the start is skipped, so that enabling the component later queues it
      // again.
      c->_startQueued = false;
      if (c->_started || !c->_inEnabledState || c->_destroyed) continue;
      c->_started = true;
      c->OnFirstActivated();
      // OnFirstActivated may have switched the component off. If it went off and on again, Refresh
      // has already added it and this call does nothing.
      if (c->_inEnabledState && !c->_destroyed) AddToPasses(*c);
    }
  }
}

void Scene::RunPhysicsStepCallbacks() {
  const size_t count = _physicsList.size();
  // Entries appended during the pass wait for the next one; removed ones are gaps.
  for (size_t i = 0; i < count; ++i) {
    if (Component* c = _physicsList[i]) c->OnPhysicsStep();
  }
  CompactLists();
}

void Scene::RunFrameCallbacks() {
  const size_t count = _frameList.size();
  for (size_t i = 0; i < count; ++i) {
    // Components live wherever they were allocated: ask for one a few places ahead while this
    // one runs, so that the pass does not wait on memory at every step.
    if (i + kPrefetchAhead < count) Prefetch(_frameList[i + kPrefetchAhead]);
    if (Component* c = _frameList[i]) c->OnFrame();
  }
  CompactLists();
}

// ---- destruction ----

void Scene::Destroy(SceneObject& object) {
  if (object._destroyPending) return;
  ForSubtree(object, [](SceneObject& o) {
    o._destroyPending = true;
    for (const auto& c : o._components) c->_destroyPending = true;
  });
  // Only the root is queued. Its subtree is marked as pending, so a later Destroy on a part of it
  // returns at once.
  _pendingObjectDestroys.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  _pendingComponentDestroys.push_back(&component);
}

void Scene::DestroyComponentNow(Component& c) {
  if (c._destroyed) return;
  if (c._inEnabledState) {
    c._inEnabledState = false;
    RemoveFromPasses(c);
    c.OnDisabled();
  }
  if (Engine::Exists()) {
    Engine::Current().scheduler().StopAll(c);
    Engine::Current().scheduler().CancelCalls(c);
  }
  // Set before OnDestroyed so that a Refresh from that callback returns at once.
  c._destroyed = true;
  if (c._created) c.OnDestroyed();
  if (const size_t stale = EventBase::RemoveHandlersEverywhere(&c); stale > 0) {
    Log::Error("A component on \"" + c._object->name() +
               "\" was destroyed while still subscribed to " + std::to_string(stale) +
               " event handler(s); it must unsubscribe when disabled");
    assert(false && "destroyed component still subscribed to an event");
  }
  // Last, so that a Ref to the component still tests true in OnDisabled and OnDestroyed.
  c.ReleaseLifeToken();
}

void Scene::DestroyNow(SceneObject& object) {
  // Disable the whole subtree first, then destroy it, so that no destroyed callback sees a
  // neighbour that still believes it is enabled.
  ForSubtree(object, [this](SceneObject& o) {
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      if (c._inEnabledState) {
        c._inEnabledState = false;
        RemoveFromPasses(c);
        c.OnDisabled();
      }
    }
  });
  ForSubtree(object, [this](SceneObject& o) {
    // Components disabled above don't get a second OnDisabled, as their _inEnabledState is already
    // false.
    for (size_t i = 0; i < o._components.size(); ++i) DestroyComponentNow(*o._components[i]);
  });
  // Done after the callbacks, which can still see the parent, and before the memory goes, so that
  // the parent keeps no pointer to a freed child.
  object.transform().DetachFromParent();
  ForSubtree(object, [](SceneObject& o) {
    o._destroyPending = true;
    o._activeInHierarchy = false;
    o.ReleaseLifeToken();
  });
}

bool Scene::FlushDestroys() {
  bool any = false;
  // Callbacks may queue more, which the next pass takes; what is left after the last pass waits
  // for the next call.
  for (int pass = 0; pass < kMaxCascadePasses; ++pass) {
    if (_pendingObjectDestroys.empty() && _pendingComponentDestroys.empty()) break;
    any = true;
    std::vector<Component*> components = std::move(_pendingComponentDestroys);
    _pendingComponentDestroys.clear();
    std::vector<SceneObject*> objects = std::move(_pendingObjectDestroys);
    _pendingObjectDestroys.clear();
    for (Component* c : components) {
      // Its object may have been torn down in an earlier pass, but the memory is still there:
      // _objects is pruned only after the loop.
      if (c->_destroyed) continue;
      SceneObject& owner = *c->_object;
      DestroyComponentNow(*c);
      auto& list = owner._components;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
      owner.ComponentsChanged();
      StructureChanged();  // before any later callback looks components up
    }
    for (SceneObject* o : objects) {
      // A child queued by a callback during its parent's teardown may have gone with the parent
      // already.
      if (o->lifeToken().expired()) continue;
      DestroyNow(*o);
    }
  }
  if (any) {
    CompactLists();
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                  [](const std::unique_ptr<SceneObject>& o) {
                                    return o->lifeToken().expired();
                                  }),
                   _objects.end());
    StructureChanged();
  }
  return any;
}

void Scene::DestroyAllExceptSurvivors() {
  // Only roots are asked, so _survivesLoads on a child has no effect. Destroy makes no callbacks,
  // so _objects does not change under this loop.
  for (const auto& object : _objects) {
    if (object->transform().parent() == nullptr && !object->_survivesLoads) Destroy(*object);
  }
  FlushDestroys();
}

void Scene::DestroyAll() {
  // Teardown callbacks may create new objects, hence the repeat.
  for (int pass = 0; pass < kMaxCascadePasses && !_objects.empty(); ++pass) {
    for (const auto& object : _objects) {
      if (object->transform().parent() == nullptr) Destroy(*object);
    }
    FlushDestroys();
  }
  _startQueue.clear();
  _constructionQueue.clear();
}

// ---- lookups ----

SceneObject* Scene::FindObject(std::string_view name) const {
  // The earliest created wins between equal names. An active object waiting for destruction is
  // still found until the flush.
  for (const auto& object : _objects) {
    if (object->activeInHierarchy() && object->name() == name) return object.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> result;
  for (const auto& object : _objects) {
    if (object->activeInHierarchy() && object->CompareTag(tag)) result.push_back(object.get());
  }
  return result;
}

// ---- free functions over the current engine ----

Scene& CurrentScene() {
  return Engine::Current().scene();
}
SceneObject& CreateObject(std::string name, Transform* parent) {
  return CurrentScene().CreateObject(std::move(name), parent);
}
void Destroy(SceneObject& object) {
  CurrentScene().Destroy(object);
}
void Destroy(Component& component) {
  CurrentScene().Destroy(component);
}
SceneObject* FindObject(std::string_view name) {
  return CurrentScene().FindObject(name);
}

}  // namespace engine
