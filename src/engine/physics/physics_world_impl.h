#pragma once

// The inside of PhysicsWorld, shared by the physics sources only. The Impl owns Bullet's world and
// the proxies of bodies and colliders; its work is spread over one source per job:
//   physics_world.cpp      the owner: construction, registration and the order of one step
//   physics_shapes.cpp     collider shapes
//   physics_placement.cpp  where colliders sit in Bullet, and pose sync with the scene
//   physics_motors.cpp     drag and wheel motors
//   physics_contacts.cpp   contact collection, diffing and delivery
//   physics_queries.cpp    ray casts and overlaps

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

class SceneObject;
struct Collision;

struct Candidate {
  uint64_t uidA = 0, uidB = 0;
  ColliderProxy* a = nullptr;
  ColliderProxy* b = nullptr;
  bool touching = false;
  btVector3 impulse{0, 0, 0};  // towards A
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  // towards A
};

struct ContactRecord {
  uint64_t uidA = 0, uidB = 0;
  ColliderProxy* a = nullptr;
  ColliderProxy* b = nullptr;
  BodyProxy* bodyA = nullptr;  // the bodies the contact was counted on when it began
  BodyProxy* bodyB = nullptr;
  bool trigger = false;
  bool isNew = false;
  bool begun = false;  // its begin has been delivered
  bool ended = false;  // ended early: a side left the world
  float impulse = 0.0f;
  vec3 point{0.0f};
  vec3 normal{0.0f};            // towards A
  vec3 relativeVelocity{0.0f};  // of A relative to B
};

// Which pairs Bullet looks at: collisions need a dynamic body, trigger contacts any body, and the
// parts of one body never meet.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The collider of a shape that Bullet reports, looking through compound parents.
ColliderProxy* ProxyOfShape(const btCollisionObjectWrapper* wrap);

// Stamps every new contact point with the colliders on its two sides (compound children and
// mesh triangles are resolved here, where Bullet still knows them), and sets its surface.
bool StampContact(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                  const btCollisionObjectWrapper* wrap1, int, int);

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, and are
// threaded through at start: about 4 MiB, every page of it touched. A level has a few dozen at
// most (a self-playing run through several levels peaks at 14 manifolds); past its pool Bullet
// takes them from the heap.
inline btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{CollisionPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  btEmptyShape emptyShape;
  btSphereShape querySphere{1.0f};
  btCollisionObject queryObject;

  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<std::unique_ptr<ColliderProxy>> colliders;  // by slot; empty slots are null
  std::vector<int> freeSlots;
  uint64_t nextUid = 1;
  int nextGeneration = 1;
  bool structureDirty = true;
  bool recheckPlacements = false;
  bool delivering = false;

  std::vector<Candidate> candidates;
  std::vector<ContactRecord> contacts;
  std::vector<ContactRecord> nextContacts;
  std::vector<ContactRecord> ended;

  uint64_t stepCount = 0;
  // The phase of the last transform sync: frame, step and whether inside the physics step.
  uint64_t syncFrame = ~0ull;
  uint64_t syncStep = ~0ull;
  bool syncInPhysics = false;
  uint32_t queryMark = 0;

  // Interpolating bodies moved to their drawn poses for this frame's drawing, with the local
  // poses to put back afterwards.
  std::vector<std::pair<Transform*, Transform::LocalPose>> shownPoses;

  Impl();
  ~Impl();

  // ---- shapes ----

  void BuildShape(ColliderProxy& p);
  // World pose of the collider's shape.
  static void ShapePose(const ColliderProxy& p, vec3& position, quat& rotation);

  // ---- placement and pose sync ----

  // The nearest enabled rigid body on the collider's object or an ancestor that is in the world.
  static BodyProxy* FindOwner(const Collider& collider);
  void Detach(ColliderProxy& p);
  void PlaceStandalone(ColliderProxy& p);
  void Place(ColliderProxy& p);
  void RebuildBody(BodyProxy& b);
  void ApplyGravityFlag(BodyProxy& b);
  void FlushStructure();
  void TeleportBody(BodyProxy& b);
  void PlaceFollower(ColliderProxy& p);
  void SyncTransforms();
  void WriteBackPoses();

  // ---- drag and motors ----

  void ApplyDragAndMotors(float dt);

  // ---- contacts ----

  enum class Phase { Begin, Stay, End };

  ColliderProxy* ProxyFromStamp(int slot, int generation, const btCollisionObject* object);
  void CollectCandidates();
  ContactRecord NewRecord(const Candidate& c);
  void DiffContacts();
  static int CountOnBody(BodyProxy& body, uint64_t otherUid, int delta);
  static bool StayOnBody(BodyProxy& body, uint64_t otherUid, uint64_t step);
  static void Send(Phase phase, bool trigger, SceneObject& target, const Collision& collision);
  void DeliverSide(Phase phase, const ContactRecord& r, bool sideA);
  void Deliver(Phase phase, const ContactRecord& r);
  void DeliverStep();
  // A collider left the world: its contacts end now, while both sides still exist.
  void EndContactsOf(const ColliderProxy* proxy);

  // ---- queries ----

  void PrepareQuery();
};

}  // namespace engine
