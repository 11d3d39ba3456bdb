/*
 * Changes to a node's active flag or component list are stored on the node first and then reported
 * to its scene, which acts on the new state.
 */
#include "engine/core/scene_object.h"

#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _scene->OnActiveChanged(*this);
}

SceneObject* SceneObject::parentObject() const {
  Transform* parent = _transform.parent();
  return parent != nullptr ? &parent->sceneObject() : nullptr;
}

void SceneObject::SetSurvivesLoads() {
  Transform* t = &_transform;
  while (t->parent() != nullptr) t = t->parent();
  // Only the root's flag is written and read, so an object moved under another root takes on that
  // root's answer.
  t->sceneObject()._survivesLoads = true;
}

bool SceneObject::survivesLoads() const {
  const Transform* t = &_transform;
  while (t->parent() != nullptr) t = t->parent();
  return t->sceneObject()._survivesLoads;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref._object = this;
  _components.push_back(std::move(component));
  // Cached lookups, remembered nullptr results included, must go before the scene is told:
  // creation callbacks may run inside that call and look up the new component.
  ComponentsChanged();
  _scene->OnComponentAttached(ref);
}

}  // namespace engine
