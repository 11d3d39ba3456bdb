#pragma once

// Bullet-side state of bodies and colliders, shared by the physics sources only. Nothing outside
// src/engine/physics includes this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

inline btVector3 ToBt(const vec3& v) {
  return {v.x, v.y, v.z};
}
inline vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline quat FromBt(const btQuaternion& q) {
  return quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const vec3& p, const quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Exactly the same pose: a transform that differs by a rounding step has been moved.
inline bool SamePose(const vec3& p0, const quat& q0, const vec3& p1, const quat& q1) {
  return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

// What a btCollisionObject's user pointer points at, told apart by its user index.
enum ProxyKind : int { kBodyProxy = 1, kColliderProxy = 2 };

struct ColliderProxy;

// Contacts of a body with one other collider, counted over all of the body's colliders, so that
// the body's object hears one begin and one end.
struct BodyContact {
  uint64_t otherUid = 0;
  int count = 0;
  uint64_t stayStep = 0;  // step of the last trigger stay delivered to the body's object
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> children;  // compound children, in child-index order
  bool inWorld = false;
  bool removed = false;  // left the world; freed at the next structure flush
  bool rebuild = true;   // compound, mass or flags need to be rebuilt
  vec3 syncedPosition{0.0f};
  quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The pose the last physics step started from (the synced pose before it), for drawing
  // between steps.
  vec3 previousPosition{0.0f};
  quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool stepped = false;  // has been through a step since it joined
  std::vector<BodyContact> contacts;
};

struct ColliderProxy {
  enum class Placement { None, Child, Standalone };

  Collider* collider = nullptr;
  uint64_t uid = 0;    // never reused
  int slot = -1;       // index in the world's collider table, stamped into contact points
  int generation = 0;  // tells a reused slot's stamps apart
  BodyProxy* body = nullptr;
  Placement placement = Placement::None;
  int childIndex = -1;
  bool placedAsTrigger = false;
  bool shapeDirty = true;
  bool placementDirty = true;
  bool removed = false;

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone colliders only
  // Storage behind mesh and height-field shapes.
  std::vector<float> heightData;
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;

  vec3 offset{0.0f};      // shape origin in the object's frame, world units
  vec3 shapeScale{1.0f};  // lossy scale the shape was built for
  // Standalone: world pose of the shape last given to Bullet. Child: pose relative to the body.
  vec3 syncedPosition{0.0f};
  quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  int contactCount = 0;
  // Contacts with solid colliders only: a wheel drives the body when it touches ground, not
  // while it sits inside a trigger volume.
  int solidContactCount = 0;
  uint32_t queryMark = 0;
};

}  // namespace engine
