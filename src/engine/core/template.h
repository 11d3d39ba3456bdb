#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Scene;
class Transform;

// A named builder of a fresh object hierarchy: the game's prefabs. Fields of components that hold
// templates are plain Template values set by the scene builder.
struct Template {
  std::string name;
  // Builds the hierarchy at the origin, with no parent, and returns its root.
  std::function<SceneObject&(Scene&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds a copy of `prefab`, places it at `position` and `rotation` (world space) and, when
// `parent` is given, under it. Its components' creation callbacks run once it is placed. An empty
// template logs an error and returns nullptr.
SceneObject* Spawn(const Template& prefab, const vec3& position, const quat& rotation,
                   Transform* parent = nullptr);
SceneObject* Spawn(const Template& prefab, Transform* parent = nullptr);

}  // namespace engine
