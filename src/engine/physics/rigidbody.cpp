/*
 * Holds a body's settings, passes them to the physics world and works out where objects are drawn
 * between steps. While the body is registered, its velocities are read from Bullet; otherwise the
 * stored copies answer. Changes of mass, kinematic state and gravity use wait for a later rebuild,
 * while a new position or rotation is handed on at once. renderPose blends a body's last two step
 * poses, and RenderPose carries objects below a body along with the result.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnabled() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisabled() {
  // The velocities must be read before RemoveBody, which clears _proxy.
  if (_proxy != nullptr) {
    _velocity = FromBt(_proxy->body->getLinearVelocity());
    _angularVelocity = FromBt(_proxy->body->getAngularVelocity());
  }
  if (_world != nullptr) _world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet treats a mass of 0 as a static body, so the mass is kept above it.
  _mass = std::max(mass, 0.0001f);
  if (_world != nullptr) _world->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  // A negative drag could make the divisor 1 + drag * dt zero: -50 with a dt of 0.02 gives 1 - 1 =
  // 0.
  _drag = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = std::max(drag, 0.0f);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (_kinematic == kinematic) return;
  _kinematic = kinematic;
  if (_world != nullptr) _world->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (_useGravity == useGravity) return;
  _useGravity = useGravity;
  if (_world != nullptr) _world->BodyChanged(*this);
}

vec3 Rigidbody::velocity() const {
  return _proxy != nullptr ? FromBt(_proxy->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const vec3& velocity) {
  _velocity = velocity;
  if (_proxy != nullptr) _proxy->body->setLinearVelocity(ToBt(velocity));
}

vec3 Rigidbody::angularVelocity() const {
  return _proxy != nullptr ? FromBt(_proxy->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const vec3& angularVelocity) {
  _angularVelocity = angularVelocity;
  if (_proxy != nullptr) _proxy->body->setAngularVelocity(ToBt(angularVelocity));
}

vec3 Rigidbody::position() const {
  return transform().position();
}

quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::SetPosition(const vec3& position) {
  // TeleportBody is given no pose, so the transform must hold the new one before the call.
  transform().SetPosition(position);
  if (_world != nullptr) _world->TeleportBody(*this);
}

void Rigidbody::SetRotation(const quat& rotation) {
  transform().SetRotation(rotation);
  if (_world != nullptr) _world->TeleportBody(*this);
}

void Rigidbody::AddForce(const vec3& force) {
  // Bullet adds up the forces until its step clears them, so several calls before one step
  // combine.
  if (_proxy != nullptr && !_kinematic) _proxy->body->applyCentralForce(ToBt(force));
}

void Rigidbody::AddTorque(const vec3& torque) {
  if (_proxy != nullptr && !_kinematic) _proxy->body->applyTorque(ToBt(torque));
}

// Before the first step there is no previous pose to blend from, so the current one is returned.
// Between BeforeRender and AfterRender the transform already holds the drawn pose, which no longer
// matches the synced one, so it is returned as it is and not blended twice.
Rigidbody::Pose Rigidbody::renderPose() const {
  const Transform& t = transform();
  const Pose pose{t.position(), t.rotation()};
  if (interpolation != RigidbodyInterpolation::Interpolate || _proxy == nullptr || _kinematic ||
      !_proxy->stepped || Time::inPhysicsStep()) {
    return pose;
  }
  // Moved by game code since the last step: it is where it was put.
  if (!SamePose(pose.position, pose.rotation, _proxy->syncedPosition, _proxy->syncedRotation))
    return pose;
  // From x = 1 to x = 2 with a fraction of 0.25, the body is drawn at 1.25.
  const float f = Time::stepFraction();
  return {_proxy->previousPosition + (pose.position - _proxy->previousPosition) * f,
          Slerp(_proxy->previousRotation, pose.rotation, f)};
}

Rigidbody::Pose Rigidbody::RenderPose(const Transform& transform) {
  const Pose pose{transform.position(), transform.rotation()};
  // The walk ends at the first enabled body, so bodies further up are not consulted.
  for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
    const Rigidbody* body = t->sceneObject().GetComponent<Rigidbody>();
    if (body == nullptr || !body->isActiveAndEnabled()) continue;
    const Pose real{t->position(), t->rotation()};
    const Pose drawn = body->renderPose();
    if (t == &transform) return drawn;
    // The same place relative to the body, at the body's drawn pose.
    const quat turn = drawn.rotation * glm::inverse(real.rotation);
    // Without a turn, a body at x = 10 drawn at 9.5 takes an object at x = 12 to 9.5 + (12 - 10) =
    // 11.5. Normalizing removes the rounding error of the multiplied rotations.
    return {drawn.position + turn * (pose.position - real.position),
            glm::normalize(turn * pose.rotation)};
  }
  return pose;
}

}  // namespace engine
