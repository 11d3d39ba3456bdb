/*
 * Connects a collider component with the physics world: enabling adds it to the current world,
 * disabling removes it from the world it joined, and changes of shape or trigger flag are passed
 * on to that world.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::~Collider() = default;

void Collider::OnEnabled() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisabled() {
  if (_world != nullptr) _world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (_world != nullptr) _world->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (_trigger == trigger) return;
  _trigger = trigger;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  // Needs no ShapeChanged: StampContact reads friction and bounciness when it stamps a contact
  // point.
  _friction = std::max(friction, 0.0f);
}

void Collider::SetBounciness(float bounciness) {
  _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->sceneObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      // A disabled body is passed over, and the search goes on upwards.
      if (body != nullptr && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

}  // namespace engine
