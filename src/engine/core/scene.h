#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

// The live objects of the game: the loaded scene plus the objects that survive loads. It runs the
// component lifecycle (creation, enabling, first activation, frame and physics-step passes,
// deferred destruction). The Engine owns the one Scene and drives it through a frame.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Creates an active object, at the origin of `parent` (or of the world).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Marks an object (and its children) or a component for destruction at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Lookups over objects active in their hierarchy, in creation order. Components by type come
  // from a per-type index, rebuilt only after components or objects came or went.
  SceneObject* FindObject(std::string_view name) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return _objects; }

  // While at least one scope is open, creation callbacks of new components wait; closing the last
  // scope delivers them in the order the components were added. Scene and template builders run
  // inside one so that they can set fields before anything runs.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& scene);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Scene& _scene;
  };

  // Frame passes, called by the Engine in its frame order.
  void RunFirstActivations();
  void RunPhysicsStepCallbacks();
  void RunFrameCallbacks();
  // Destroys everything marked; returns true when something was destroyed.
  bool FlushDestroys();
  // Destroys every object that does not survive loads (used by scene loads).
  void DestroyAllExceptSurvivors();
  // Destroys everything (engine shutdown).
  void DestroyAll();

  size_t frameListSize() const { return _frameList.size(); }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  void OnComponentAttached(Component& component);
  void OnActiveChanged(SceneObject& object);
  void Refresh(Component& component);
  void RefreshHierarchy(SceneObject& object);
  void AddToPasses(Component& component);
  void RemoveFromPasses(Component& component);
  void RemoveFromFrameList(Component& component);
  void RemoveFromPhysicsList(Component& component);
  void MarkForDestroy(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void CompactLists();
  // Components come or go, or objects: every per-type index is out of date.
  void StructureChanged() { ++_structureGeneration; }

  // Every component of type T (or derived from it), with its object, in lookup order, whatever
  // the objects' activity.
  struct TypeIndex {
    uint64_t generation = 0;
    std::vector<void*> components;  // each a T*
    std::vector<const SceneObject*> owners;
  };
  template <class T>
  const TypeIndex& Indexed() const;

  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::vector<SceneObject*> _pendingObjectDestroys;
  std::vector<Component*> _pendingComponentDestroys;
  std::vector<Ref<Component>> _startQueue;
  std::vector<Ref<Component>> _constructionQueue;
  std::vector<Component*> _frameList;
  std::vector<Component*> _physicsList;
  int _constructionDepth = 0;
  bool _frameListDirty = false;
  bool _physicsListDirty = false;
  uint64_t _structureGeneration = 1;
  // Keyed by the address SceneObject keeps per looked-up type: no type names hashed or compared.
  mutable std::unordered_map<const void*, TypeIndex> _typeIndex;
};

// Lookups and lifetime through the engine's current scene, for game code.
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(SceneObject& object);
void Destroy(Component& component);
SceneObject* FindObject(std::string_view name);
Scene& CurrentScene();

template <class T>
const Scene::TypeIndex& Scene::Indexed() const {
  TypeIndex& index = _typeIndex[SceneObject::TypeKey<T>()];
  if (index.generation != _structureGeneration) {
    index.components.clear();
    index.owners.clear();
    for (const auto& object : _objects) {
      for (const auto& c : object->components()) {
        if (T* typed = dynamic_cast<T*>(c.get())) {
          index.components.push_back(typed);
          index.owners.push_back(object.get());
        }
      }
    }
    index.generation = _structureGeneration;
  }
  return index;
}

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
  const TypeIndex& index = Indexed<T>();
  for (size_t i = 0; i < index.components.size(); ++i) {
    if (includeInactive || index.owners[i]->activeInHierarchy())
      return static_cast<T*>(index.components[i]);
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
  const TypeIndex& index = Indexed<T>();
  std::vector<T*> result;
  result.reserve(index.components.size());
  for (size_t i = 0; i < index.components.size(); ++i) {
    if (includeInactive || index.owners[i]->activeInHierarchy())
      result.push_back(static_cast<T*>(index.components[i]));
  }
  return result;
}

// The first component of type T on an active object of the current scene, or nullptr.
template <class T>
T* FindFirst(bool includeInactive = false) {
  return CurrentScene().FindFirst<T>(includeInactive);
}
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
  return CurrentScene().FindAll<T>(includeInactive);
}

}  // namespace engine
