#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;

// A node of the scene: a name, a tag, a layer, an active flag, a transform and its components.
// Created by Scene::CreateObject (or a template); owned by the scene; destroyed with Destroy,
// which takes effect at the end of the frame and takes the children along.
class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  // Layer index 0..31; layer masks of physics queries test bit (1 << layer).
  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  bool activeSelf() const { return _activeSelf; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene& scene() const { return *_scene; }
  SceneObject* parentObject() const;

  // Keeps this object's whole hierarchy (from its root) when another scene is loaded.
  void SetSurvivesLoads();
  bool survivesLoads() const;

  // Adds a component. Its creation callbacks run at once when the object is active, unless the
  // scene is inside a construction scope (scene and template builders), where they run when the
  // builder is done so that the builder can set fields first.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // First component of type T (or derived) on this object, or nullptr. Pending-destroy components
  // are still found until the end of the frame. The answer for each type (nullptr too) is kept
  // until this object's components change, so repeated lookups cast nothing.
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Those of them that are enabled on an active object, in the object's order: T may be an
  // interface the components implement.
  template <class T>
  void GetEnabledComponents(std::vector<T*>& out) const;
  // On this object or the nearest ancestor.
  template <class T>
  T* GetComponentInParent() const;
  // On this object or a descendant, depth first in child order; inactive objects are skipped
  // unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  // A key per looked-up type: the address of a variable of its own.
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }
  void ComponentsChanged() { _lookups.clear(); }

  struct Lookup {
    const void* type;
    void* component;  // the T* found, or nullptr
  };

  Scene* _scene;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _survivesLoads = false;
  Transform _transform{*this};
  std::vector<std::unique_ptr<Component>> _components;
  mutable std::vector<Lookup> _lookups;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* SceneObject::GetComponent() const {
  const void* key = TypeKey<T>();
  for (const Lookup& lookup : _lookups) {
    if (lookup.type == key) return static_cast<T*>(lookup.component);
  }
  T* found = nullptr;
  for (const auto& c : _components) {
    if ((found = dynamic_cast<T*>(c.get())) != nullptr) break;
  }
  _lookups.push_back({key, found});
  return found;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : _components) {
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  }
}

template <class T>
void SceneObject::GetEnabledComponents(std::vector<T*>& out) const {
  for (const auto& c : _components) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  }
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &_transform; t != nullptr; t = t->parent()) {
    if (T* found = t->sceneObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (Transform* child : _transform.children()) {
    if (T* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents<T>(out);
  for (Transform* child : _transform.children()) {
    child->sceneObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

}  // namespace engine
