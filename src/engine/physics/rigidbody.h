#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
class Transform;
struct BodyProxy;

// How a body is drawn between physics steps, which run at their own fixed rate.
enum class RigidbodyInterpolation {
  // Where the last step left it: at a frame rate other than the step rate it moves in uneven
  // jumps (at 144 frames a second and 50 steps, two frames in three show it standing still).
  None,
  // Between the poses the last two steps left it in, by how far game time has run past the last
  // (Time::stepFraction): it moves every frame at any frame rate, a step behind the simulation.
  // Only the drawing sees this pose; scripts, queries and the steps see the simulated one.
  Interpolate,
};

// A simulated body. Its colliders are the colliders on its own object and on descendants that
// have no rigid body of their own between them and it (a compound body). Without a PhysicsWorld
// system in the engine the body keeps its values but nothing moves it.
//
// The body and its object's transform are kept in step: after each physics step the transform
// takes the simulated pose; a transform moved by game code (or SetPosition/SetRotation) is where
// the body is at the next step, with its velocity kept.
//
// Drag: every physics step of length dt, before that step's forces act, the velocity is divided
// by (1 + drag * dt) and the angular velocity by (1 + angularDrag * dt). So 0 keeps the velocity,
// small values are close to an exponential decay at that rate per second, and no value ever
// reverses the motion.
//
// Forces and torques (AddForce, AddTorque) are continuous and in world space: they act over the
// next physics step only, changing the velocity by force / mass * dt (torque through the inertia
// of the colliders). Forces added while the body is not in a world are dropped.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return _mass; }
  void SetMass(float mass);  // raised to at least 0.0001
  float drag() const { return _drag; }
  void SetDrag(float drag);  // negative values count as 0
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  // A kinematic body is moved only by its transform; it pushes dynamic bodies and takes part in
  // trigger contacts but feels no forces.
  bool isKinematic() const { return _kinematic; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);

  vec3 velocity() const;
  void SetVelocity(const vec3& velocity);
  vec3 angularVelocity() const;  // radians per second, world space
  void SetAngularVelocity(const vec3& angularVelocity);

  // The body's pose is its object's world pose. Setting it moves the transform at once.
  vec3 position() const;
  void SetPosition(const vec3& position);
  quat rotation() const;
  void SetRotation(const quat& rotation);

  void AddForce(const vec3& force);
  void AddTorque(const vec3& torque);

  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  // A pose in world space.
  struct Pose {
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // Where the body is drawn this frame: with Interpolate, between its last two steps (unless game
  // code has moved it since the last, or it is kinematic); otherwise, and inside a physics step,
  // its pose.
  Pose renderPose() const;
  // Where `transform` is drawn this frame: carried along with the nearest enabled rigid body on
  // its object or an ancestor (a camera that follows a body follows this to move smoothly).
  static Pose RenderPose(const Transform& transform);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;

  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _kinematic = false;
  bool _useGravity = true;
  // Kept while the body is out of the world, and handed to it when it joins.
  vec3 _velocity{0.0f};
  vec3 _angularVelocity{0.0f};
  PhysicsWorld* _world = nullptr;
  BodyProxy* _proxy = nullptr;  // owned by _world; valid while in the world
};

}  // namespace engine
