#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent, with the world values
// derived on demand (cached until this transform or an ancestor changes). Every scene object has
// exactly one; it lives and dies with its object.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *_owner; }
  std::weak_ptr<LifeToken> lifeToken() const;

  // Local values, relative to the parent.
  const vec3& localPosition() const { return _localPosition; }
  const quat& localRotation() const { return _localRotation; }
  const vec3& localScale() const { return _localScale; }
  void SetLocalPosition(const vec3& p);
  void SetLocalRotation(const quat& q);
  void SetLocalScale(const vec3& s);
  vec3 localEulerAngles() const { return ToEulerDegrees(_localRotation); }
  void SetLocalEulerAngles(const vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  // World values.
  vec3 position() const;
  quat rotation() const;
  vec3 lossyScale() const;
  void SetPosition(const vec3& p);
  void SetRotation(const quat& q);
  void SetPositionAndRotation(const vec3& p, const quat& q);
  vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

  // The object's axes in world space (unit length).
  vec3 forward() const { return rotation() * kForward; }
  vec3 right() const { return rotation() * kRight; }
  vec3 up() const { return rotation() * kUp; }

  const mat4& localToWorld() const;
  mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  vec3 TransformPoint(const vec3& p) const { return vec3(localToWorld() * vec4(p, 1.0f)); }
  vec3 InverseTransformPoint(const vec3& p) const { return vec3(worldToLocal() * vec4(p, 1.0f)); }
  // Directions are turned by the rotation only; vectors are scaled too.
  vec3 TransformDirection(const vec3& d) const { return rotation() * d; }
  vec3 InverseTransformDirection(const vec3& d) const { return glm::inverse(rotation()) * d; }
  vec3 TransformVector(const vec3& v) const { return vec3(localToWorld() * vec4(v, 0.0f)); }

  // Turns by Euler degrees (z, then x, then y) about the object's own axes or the world's.
  void Rotate(const vec3& eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(const vec3& axis, float degrees, Space relativeTo = Space::Self);
  void Translate(const vec3& delta, Space relativeTo = Space::Self);
  // Points forward at `target`, with up as close to `worldUp` as possible.
  void LookAt(const vec3& target, const vec3& worldUp = kUp);

  // The local position and rotation exactly as stored, to put a transform back bit for bit after
  // a temporary move (a body drawn between its physics steps): RestoreLocalPose does not
  // normalise, so nothing derived from the pose changes by a rounding step.
  struct LocalPose {
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  LocalPose localPose() const { return {_localPosition, _localRotation}; }
  void RestoreLocalPose(const LocalPose& pose);

  // Hierarchy. Re-parenting keeps the world position, rotation and scale unless told otherwise.
  Transform* parent() const { return _parent; }
  void SetParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return _children; }
  size_t childCount() const { return _children.size(); }
  Transform* child(size_t i) const { return _children[i]; }
  Transform& root();
  // The direct child with this name, or nullptr.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  size_t siblingIndex() const;

 private:
  friend class Scene;
  void MarkDirty();
  void DetachFromParent();

  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  vec3 _localPosition{0.0f};
  quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 _localScale{1.0f};
  mutable mat4 _localToWorld{1.0f};
  mutable quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool _dirty = true;
};

}  // namespace engine
