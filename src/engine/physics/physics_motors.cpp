// Drag and motors: the damping of every body and the wheels' drive, applied before each step.
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

// Kinematic bodies are left out because their transforms drive them, so neither drag nor motor
// force applies.
void PhysicsWorld::Impl::ApplyDragAndMotors(float dt) {
  for (auto& b : bodies) {
    if (b->removed || !b->inWorld || b->rigidbody->isKinematic()) continue;
    btRigidBody& body = *b->body;
    const Rigidbody& rb = *b->rigidbody;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however long the step:
    // drag 2 at dt 0.02 divides by 1.04, drag 100 by 3.
    if (rb.drag() > 0.0f)
      body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag() * dt));
    if (rb.angularDrag() > 0.0f) {
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag() * dt));
    }
    for (ColliderProxy* child : b->children) {
      if (child->collider->shapeType() != ColliderShape::Wheel || child->solidContactCount <= 0)
        continue;
      const auto& wheel = static_cast<const WheelCollider&>(*child->collider);
      const float radius = static_cast<const btSphereShape&>(*child->shape).getRadius();
      if (wheel.motorTorque == 0.0f || radius <= 0.0f) continue;
      vec3 position;
      quat rotation;
      ShapePose(*child, position, rotation);
      // Torque over radius is the force at the rim, so torque 100 on a wheel of radius 0.5 pushes
      // with 200.
      const vec3 force = wheel.transform().forward() * (wheel.motorTorque / radius);
      body.applyForce(ToBt(force), ToBt(position) - body.getCenterOfMassPosition());
    }
  }
}

}  // namespace engine
