#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

enum class ColliderShape { Box, Sphere, Capsule, Mesh, HeightField, Wheel };

// Base of the collider components. A collider belongs to the nearest enabled Rigidbody on its
// object or an ancestor (it then moves with that body), or is static when there is none. It
// joins the physics world when enabled on an active object and leaves it when disabled or
// destroyed; leaving ends every contact it was in, and the other side gets its end callback at
// once.
//
// Shape values (sizes, radii, meshes) and the trigger flag are set through setters; the world
// rebuilds the shape before the next step or query. The object's world scale is applied to the
// shape and followed when it changes.
//
// Contacts: a collision needs a non-kinematic body on at least one side, a trigger contact a body
// (kinematic or not) on at least one side. Colliders of one body never touch each other.
class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape shapeType() const { return _shapeType; }

  // A trigger reports overlaps (OnTriggerBegin/Stay/End) and pushes nothing.
  bool isTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);

  // Surface of the contact: friction is the mean of both sides (a wheel's own friction alone when
  // one side is a wheel), bounciness the larger one.
  float friction() const { return _friction; }
  void SetFriction(float friction);
  float bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The body this collider moves with: the nearest enabled Rigidbody on its object or an
  // ancestor, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  explicit Collider(ColliderShape shapeType) : _shapeType(shapeType) {}
  // Subclasses call this from every setter of a shape value.
  void ShapeChanged();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;

  ColliderShape _shapeType;
  bool _trigger = false;
  float _friction = 0.5f;
  float _bounciness = 0.0f;
  PhysicsWorld* _world = nullptr;
  ColliderProxy* _proxy = nullptr;  // owned by _world; valid while in the world
};

}  // namespace engine
