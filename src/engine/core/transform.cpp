/*
 * Stores each transform's pose relative to its parent and derives the world matrix and rotation
 * from it lazily. Local setters write a value and mark the subtree dirty; the first world read
 * afterwards recomputes the cache through the parents. World setters convert into the parent's
 * space and then go through the local setters, so the cache has one way of becoming stale.
 * Re-parenting updates both ends of the link before it restores the world pose and tells the
 * scene.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

std::weak_ptr<LifeToken> Transform::lifeToken() const {
  return _owner->lifeToken();
}

void Transform::MarkDirty() {
  // A clean transform always has clean ancestors (computing it cleans them), so a dirty one
  // already has dirty descendants.
  if (_dirty) return;
  _dirty = true;
  for (Transform* child : _children) child->MarkDirty();
}

void Transform::SetLocalPosition(const vec3& p) {
  _localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const quat& q) {
  _localRotation = glm::normalize(q);
  MarkDirty();
}

void Transform::RestoreLocalPose(const LocalPose& pose) {
  _localPosition = pose.position;
  _localRotation = pose.rotation;
  MarkDirty();
}

void Transform::SetLocalScale(const vec3& s) {
  _localScale = s;
  MarkDirty();
}

// Asking the parent first cleans every ancestor, which is what MarkDirty's early return relies on.
// The world rotation is composed separately because a scaled matrix is no longer a pure rotation.
const mat4& Transform::localToWorld() const {
  if (_dirty) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    mat4 local = glm::translate(mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(mat4(1.0f), _localScale);
    if (_parent != nullptr) {
      _localToWorld = _parent->localToWorld() * local;
      _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
    } else {
      _localToWorld = local;
      _worldRotation = _localRotation;
    }
    _dirty = false;
  }
  return _localToWorld;
}

vec3 Transform::position() const {
  return vec3(localToWorld()[3]);
}

quat Transform::rotation() const {
  // Called only to refresh the cached rotation.
  localToWorld();
  return _worldRotation;
}

// Multiplies the scales axis by axis and ignores rotations, so the skew from a turned child under
// an unevenly scaled parent is not represented.
vec3 Transform::lossyScale() const {
  return _parent != nullptr ? _parent->lossyScale() * _localScale : _localScale;
}

// Inverts the parent's matrix, so the parent chain must have no zero scale on any axis.
void Transform::SetPosition(const vec3& p) {
  SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(p) : p);
}

// Under a parent turned 90 degrees about y, a world turn of 120 about y is stored as 30.
void Transform::SetRotation(const quat& q) {
  SetLocalRotation(_parent != nullptr ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const vec3& p, const quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const vec3& eulerDegrees, Space relativeTo) {
  const quat turn = EulerDegrees(eulerDegrees);
  if (relativeTo == Space::Self) {
    SetLocalRotation(_localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

// Turns the object in place; its position does not change.
void Transform::RotateAround(const vec3& axis, float degrees, Space relativeTo) {
  const vec3 unit = SafeNormalize(axis);
  if (unit == vec3(0.0f)) return;
  const quat turn = glm::angleAxis(degrees * kDegToRad, unit);
  if (relativeTo == Space::Self) {
    SetLocalRotation(_localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

// For Space::Self the delta is rotated but not scaled, so its length stays in world units.
void Transform::Translate(const vec3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(const vec3& target, const vec3& worldUp) {
  const vec3 direction = target - position();
  // This is a squared length: targets closer than 1e-6 units give no usable direction, and the
  // rotation is kept.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Keeps the order of the remaining siblings. The cached world values are left as they were, so
// SetParent marks the subtree dirty afterwards.
void Transform::DetachFromParent() {
  if (_parent == nullptr) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == _parent) return;
  // IsChildOf counts the transform itself, so this also rejects making it its own parent. With
  // asserts disabled the call changes nothing.
  if (newParent != nullptr && newParent->IsChildOf(*this)) {
    assert(false && "SetParent would make a cycle");
    return;
  }
  // The world pose has to be read while the old parent is still linked.
  const vec3 worldPosition = position();
  const quat worldRotation = rotation();
  const vec3 worldScale = lossyScale();
  DetachFromParent();
  if (newParent != nullptr) {
    _parent = newParent;
    newParent->_children.push_back(this);
  }
  _dirty = false;  // force MarkDirty to walk the subtree
  MarkDirty();
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    if (_parent != nullptr) {
      // A world scale of 6 under a parent scale of 3 becomes a local 2. On an axis where the
      // parent's scale is 0, the world value is stored undivided.
      const vec3 parentScale = _parent->lossyScale();
      auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
      SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                     divide(worldScale.z, parentScale.z)});
    } else {
      SetLocalScale(worldScale);
    }
  }
  _owner->scene().RefreshHierarchy(*_owner);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return *t;
}

// Follows a path of names separated by slashes: "Arm/Hand" looks for Hand among the children of
// Arm. The first child with a matching name wins, a trailing slash is ignored, and an empty path
// gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->_children) {
      if (child->sceneObject().name() == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// A root also reports 0, the same as a first child.
size_t Transform::siblingIndex() const {
  if (_parent == nullptr) return 0;
  const auto& siblings = _parent->_children;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine
