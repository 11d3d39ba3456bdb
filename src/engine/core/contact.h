#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One contact as a component sees it: the other side of the contact and how hard it was.
// Valid only during the callback that receives it; keep a Ref<> to anything needed later.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the other collider's body, if it has one
  SceneObject* otherObject = nullptr;  // the other collider's object
  float impulse = 0.0f;                // magnitude of the impulse of this contact when it began
  vec3 point{0.0f};                    // a contact point in world space
  vec3 normal{0.0f};                   // contact normal in world space, pointing towards this side
  vec3 relativeVelocity{0.0f};
};

// Deliver a contact change to every component of `target` (the collider's object or its body's
// object). The physics layer calls these after each step, never from inside the solver; tests call
// them to feed a handler a contact of a known impulse. Components of inactive objects get nothing.
void DeliverCollisionBegin(SceneObject& target, const Collision& collision);
void DeliverCollisionEnd(SceneObject& target, const Collision& collision);
void DeliverTriggerBegin(SceneObject& target, Collider& other);
void DeliverTriggerStay(SceneObject& target, Collider& other);
void DeliverTriggerEnd(SceneObject& target, Collider& other);

}  // namespace engine
