#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/contact.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {

// Rays asked for without a length end this far away.
constexpr float kRayCap = 100000.0f;
// Bullet's margin around convex shapes, kept smaller than thin shapes.
constexpr float kConvexMargin = 0.04f;

bool SamePose(const vec3& p0, const quat& q0, const vec3& p1, const quat& q1) {
  return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

bool IsConvexShape(const Collider& c) {
  switch (c.shapeType()) {
    case ColliderShape::Box:
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
    case ColliderShape::Wheel:
      return true;
    case ColliderShape::Mesh:
      return static_cast<const MeshCollider&>(c).convex();
    case ColliderShape::HeightField:
      return false;
  }
  return false;
}

ColliderProxy* ProxyOfShape(const btCollisionObjectWrapper* wrap) {
  for (; wrap != nullptr; wrap = wrap->m_parent) {
    if (void* p = wrap->getCollisionShape()->getUserPointer())
      return static_cast<ColliderProxy*>(p);
  }
  return nullptr;
}

// Stamps every new contact point with the colliders on its two sides (compound children and
// mesh triangles are resolved here, where Bullet still knows them), and sets its surface.
bool StampContact(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                  const btCollisionObjectWrapper* wrap1, int, int) {
  const ColliderProxy* a = ProxyOfShape(wrap0);
  const ColliderProxy* b = ProxyOfShape(wrap1);
  cp.m_index0 = a ? a->slot : -1;
  cp.m_partId0 = a ? a->generation : -1;
  cp.m_index1 = b ? b->slot : -1;
  cp.m_partId1 = b ? b->generation : -1;
  const bool liveA = a != nullptr && !a->removed;
  const bool liveB = b != nullptr && !b->removed;
  const float fa = liveA ? a->collider->friction() : 0.5f;
  const float fb = liveB ? b->collider->friction() : 0.5f;
  const float ra = liveA ? a->collider->bounciness() : 0.0f;
  const float rb = liveB ? b->collider->bounciness() : 0.0f;
  // A wheel rolls: its own small friction stands for the whole contact.
  const bool wheelA = liveA && a->collider->shapeType() == ColliderShape::Wheel;
  const bool wheelB = liveB && b->collider->shapeType() == ColliderShape::Wheel;
  cp.m_combinedFriction = wheelA ? fa : wheelB ? fb : 0.5f * (fa + fb);
  cp.m_combinedRestitution = std::max(ra, rb);
  return true;
}

struct FilterInfo {
  const BodyProxy* owner = nullptr;
  bool trigger = false;
  bool dynamic = false;
};

FilterInfo InfoOf(const btCollisionObject* object) {
  FilterInfo info;
  if (object->getUserIndex() == kBodyProxy) {
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    info.owner = body;
    info.dynamic = !body->rigidbody->isKinematic();
  } else if (object->getUserIndex() == kColliderProxy) {
    const auto* proxy = static_cast<const ColliderProxy*>(object->getUserPointer());
    info.owner = proxy->body;
    info.trigger = proxy->placedAsTrigger;
  }
  return info;
}

// Which pairs Bullet looks at: collisions need a dynamic body, trigger contacts any body, and the
// parts of one body never meet.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const FilterInfo a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const FilterInfo b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.owner != nullptr && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) return a.owner != nullptr || b.owner != nullptr;
    return a.dynamic || b.dynamic;
  }
};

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

bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) {
  return a0 != a1 ? a0 < a1 : b0 < b1;
}

vec3 VelocityAt(const ColliderProxy* proxy, const btVector3& point) {
  if (proxy->body == nullptr || proxy->body->removed) return vec3(0.0f);
  const btRigidBody& body = *proxy->body->body;
  return FromBt(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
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

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    gContactAddedCallback = &StampContact;
    queryObject.setCollisionShape(&querySphere);
  }

  ~Impl() {
    for (auto& proxy : colliders) {
      if (!proxy) continue;
      if (proxy->object && proxy->placement == ColliderProxy::Placement::Standalone) {
        world.removeCollisionObject(proxy->object.get());
      }
      if (!proxy->removed) {
        proxy->collider->_world = nullptr;
        proxy->collider->_proxy = nullptr;
      }
    }
    for (auto& body : bodies) {
      if (body->inWorld) world.removeRigidBody(body->body.get());
      if (!body->removed) {
        body->rigidbody->_world = nullptr;
        body->rigidbody->_proxy = nullptr;
      }
    }
    if (gContactAddedCallback == &StampContact) gContactAddedCallback = nullptr;
  }

  ColliderProxy* ProxyFromStamp(int slot, int generation, const btCollisionObject* object) {
    if (slot >= 0 && static_cast<size_t>(slot) < colliders.size()) {
      ColliderProxy* p = colliders[static_cast<size_t>(slot)].get();
      if (p != nullptr && p->generation == generation) return p;
    }
    if (object->getUserIndex() == kColliderProxy) {
      return static_cast<ColliderProxy*>(object->getUserPointer());
    }
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    return body->children.empty() ? nullptr : body->children.front();
  }

  // The nearest enabled rigid body on the collider's object or an ancestor that is in the world.
  static BodyProxy* FindOwner(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
      for (const auto& component : t->sceneObject().components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body == nullptr || !body->isActiveAndEnabled()) continue;
        return body->_proxy;  // may be nullptr when the body is not in a world
      }
    }
    return nullptr;
  }

  // ---- shapes ----

  void BuildShape(ColliderProxy& p) {
    p.shape.reset();
    p.meshArray.reset();
    p.heightData.clear();
    p.meshVertices.clear();
    p.meshIndices.clear();
    const Collider& c = *p.collider;
    const vec3 scale = c.transform().lossyScale();
    const vec3 s = glm::abs(scale);
    p.shapeScale = scale;
    p.offset = vec3(0.0f);
    switch (c.shapeType()) {
      case ColliderShape::Box: {
        const auto& box = static_cast<const BoxCollider&>(c);
        const vec3 half = box.size() * s * 0.5f;
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        shape->setMargin(std::min(kConvexMargin, 0.5f * std::min({half.x, half.y, half.z})));
        p.shape = std::move(shape);
        p.offset = box.center() * scale;
        break;
      }
      case ColliderShape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(c);
        p.shape = std::make_unique<btSphereShape>(sphere.radius() * std::max({s.x, s.y, s.z}));
        p.offset = sphere.center() * scale;
        break;
      }
      case ColliderShape::Wheel: {
        const auto& wheel = static_cast<const WheelCollider&>(c);
        p.shape = std::make_unique<btSphereShape>(wheel.radius() * std::max({s.x, s.y, s.z}));
        p.offset = wheel.center() * scale;
        break;
      }
      case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        const int axis = capsule.direction();
        const float axisScale = s[axis];
        const float radius = capsule.radius() * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float cylinder = std::max(0.0f, capsule.height() * axisScale - 2.0f * radius);
        if (axis == 0)
          p.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
          p.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
          p.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        p.offset = capsule.center() * scale;
        break;
      }
      case ColliderShape::Mesh: {
        const auto& meshCollider = static_cast<const MeshCollider&>(c);
        const CollisionMesh* mesh = meshCollider.mesh().get();
        if (mesh == nullptr || mesh->vertices.empty()) break;
        if (meshCollider.convex()) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const vec3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
          hull->recalcLocalAabb();
          p.shape = std::move(hull);
          break;
        }
        const size_t triangles = mesh->indices.size() / 3;
        if (triangles == 0) break;
        for (const vec3& v : mesh->vertices) {
          const vec3 w = v * scale;
          p.meshVertices.insert(p.meshVertices.end(), {w.x, w.y, w.z});
        }
        for (size_t i = 0; i < triangles * 3; ++i) {
          const uint32_t index = mesh->indices[i];
          p.meshIndices.push_back(index < mesh->vertices.size() ? static_cast<int>(index) : 0);
        }
        p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangles), p.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh->vertices.size()), p.meshVertices.data(),
            3 * static_cast<int>(sizeof(float)));
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        break;
      }
      case ColliderShape::HeightField: {
        const auto& field = static_cast<const HeightFieldCollider&>(c);
        const int w = field.samplesX();
        const int l = field.samplesZ();
        if (w < 2 || l < 2 ||
            field.heights().size() < static_cast<size_t>(w) * static_cast<size_t>(l)) {
          break;
        }
        p.heightData.assign(field.heights().begin(),
                            field.heights().begin() + static_cast<std::ptrdiff_t>(w) * l);
        const auto [lo, hi] = std::minmax_element(p.heightData.begin(), p.heightData.end());
        const float minH = *lo;
        const float maxH = std::max(*hi, minH + 1e-4f);
        auto shape = std::make_unique<btHeightfieldTerrainShape>(w, l, p.heightData.data(), minH,
                                                                 maxH, 1, false);
        const vec2 spacing = field.spacing();
        shape->setLocalScaling(btVector3(spacing.x * s.x, s.y, spacing.y * s.z));
        p.shape = std::move(shape);
        // Bullet centres the field on the middle of its bounds; the object's origin is its corner.
        p.offset =
            vec3(0.5f * static_cast<float>(w - 1) * spacing.x * s.x, 0.5f * (minH + maxH) * s.y,
                 0.5f * static_cast<float>(l - 1) * spacing.y * s.z);
        break;
      }
    }
    if (p.shape) p.shape->setUserPointer(&p);
    p.shapeDirty = false;
  }

  // World pose of the collider's shape.
  static void ShapePose(const ColliderProxy& p, vec3& position, quat& rotation) {
    const Transform& t = p.collider->transform();
    rotation = t.rotation();
    position = t.position() + rotation * p.offset;
  }

  // ---- placement ----

  void Detach(ColliderProxy& p) {
    if (p.placement == ColliderProxy::Placement::Child && p.body != nullptr) {
      auto& list = p.body->children;
      list.erase(std::remove(list.begin(), list.end(), &p), list.end());
      p.body->rebuild = true;
    } else if (p.placement == ColliderProxy::Placement::Standalone && p.object) {
      world.removeCollisionObject(p.object.get());
      p.object.reset();
    }
    p.placement = ColliderProxy::Placement::None;
    p.body = nullptr;
    p.childIndex = -1;
  }

  void PlaceStandalone(ColliderProxy& p) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setUserPointer(&p);
    object->setUserIndex(kColliderProxy);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= p.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
    if (p.placedAsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static shapes sleep: Bullet then skips their bounds until they are moved here.
    object->forceActivationState(p.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    vec3 position;
    quat rotation;
    ShapePose(p, position, rotation);
    object->setWorldTransform(ToBt(position, rotation));
    p.syncedPosition = position;
    p.syncedRotation = rotation;
    p.object = std::move(object);
    world.addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
  }

  void Place(ColliderProxy& p) {
    BodyProxy* owner = FindOwner(*p.collider);
    const bool trigger = p.collider->isTrigger();
    const bool asChild = owner != nullptr && !trigger && IsConvexShape(*p.collider);
    const auto want =
        asChild ? ColliderProxy::Placement::Child : ColliderProxy::Placement::Standalone;
    const bool same =
        !p.shapeDirty && p.placement == want && p.body == owner && p.placedAsTrigger == trigger;
    p.placementDirty = false;
    if (same) return;
    Detach(p);
    if (p.shapeDirty || !p.shape) BuildShape(p);
    if (!p.shape) return;
    p.body = owner;
    p.placedAsTrigger = trigger;
    p.placement = want;
    if (asChild) {
      owner->children.push_back(&p);
      owner->rebuild = true;
    } else {
      PlaceStandalone(p);
    }
  }

  void RebuildBody(BodyProxy& b) {
    b.rebuild = false;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
      world.removeRigidBody(&body);
      b.inWorld = false;
    }
    const Rigidbody& rb = *b.rigidbody;
    const Transform& t = rb.transform();
    const vec3 bodyPosition = t.position();
    const quat bodyRotation = t.rotation();
    const quat inverse = glm::inverse(bodyRotation);

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (size_t i = 0; i < b.children.size(); ++i) {
      ColliderProxy& child = *b.children[i];
      vec3 position;
      quat rotation;
      ShapePose(child, position, rotation);
      child.syncedPosition = inverse * (position - bodyPosition);
      child.syncedRotation = inverse * rotation;
      child.childIndex = static_cast<int>(i);
      compound->addChildShape(ToBt(child.syncedPosition, child.syncedRotation), child.shape.get());
    }
    btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                 : static_cast<btCollisionShape*>(compound.get());
    body.setCollisionShape(shape);
    b.compound = std::move(compound);

    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.isKinematic()) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
      flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
      btVector3 inertia(0, 0, 0);
      if (b.children.empty()) {
        inertia.setValue(0.1f * rb.mass(), 0.1f * rb.mass(), 0.1f * rb.mass());
      } else {
        b.compound->calculateLocalInertia(rb.mass(), inertia);
      }
      body.setMassProps(rb.mass(), inertia);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setDamping(0.0f, 0.0f);

    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyGravityFlag(b);
    b.inWorld = true;
  }

  void ApplyGravityFlag(BodyProxy& b) {
    btRigidBody& body = *b.body;
    if (b.rigidbody->useGravity()) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world.getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  void FlushStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    const bool all = recheckPlacements;
    recheckPlacements = false;
    for (auto& proxy : colliders) {
      if (!proxy) continue;
      if (proxy->removed) {
        Detach(*proxy);
      } else if (all || proxy->placementDirty || proxy->shapeDirty) {
        Place(*proxy);
      }
    }
    for (auto& body : bodies) {
      if (!body->removed && body->rebuild) RebuildBody(*body);
    }
    if (delivering) {
      structureDirty = true;  // free the leavers once no contact is being delivered
      return;
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
      if (colliders[i] && colliders[i]->removed) {
        colliders[i].reset();
        freeSlots.push_back(static_cast<int>(i));
      }
    }
    std::erase_if(bodies, [](const std::unique_ptr<BodyProxy>& b) { return b->removed; });
  }

  // ---- transforms ----

  void TeleportBody(BodyProxy& b) {
    const Transform& t = b.rigidbody->transform();
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    const btTransform pose = ToBt(b.syncedPosition, b.syncedRotation);
    if (b.rigidbody->isKinematic()) {
      b.body->setWorldTransform(pose);  // Bullet derives the kinematic velocity from the move
    } else {
      b.body->setCenterOfMassTransform(pose);
      b.body->setInterpolationWorldTransform(pose);
    }
  }

  void PlaceFollower(ColliderProxy& p) {
    vec3 position;
    quat rotation;
    ShapePose(p, position, rotation);
    if (SamePose(position, rotation, p.syncedPosition, p.syncedRotation)) return;
    p.syncedPosition = position;
    p.syncedRotation = rotation;
    p.object->setWorldTransform(ToBt(position, rotation));
    world.updateSingleAabb(p.object.get());
  }

  void SyncTransforms() {
    for (auto& proxy : colliders) {
      if (!proxy || proxy->removed || proxy->placement == ColliderProxy::Placement::None) continue;
      if (proxy->collider->transform().lossyScale() != proxy->shapeScale) {
        proxy->shapeDirty = true;
        structureDirty = true;
      }
    }
    FlushStructure();
    for (auto& b : bodies) {
      if (b->removed || !b->inWorld) continue;
      const Transform& t = b->rigidbody->transform();
      const vec3 position = t.position();
      const quat rotation = t.rotation();
      if (!SamePose(position, rotation, b->syncedPosition, b->syncedRotation)) TeleportBody(*b);
      const quat inverse = glm::inverse(rotation);
      bool moved = false;
      for (ColliderProxy* child : b->children) {
        vec3 p;
        quat q;
        ShapePose(*child, p, q);
        const vec3 local = inverse * (p - position);
        const quat localRotation = inverse * q;
        if (SamePose(local, localRotation, child->syncedPosition, child->syncedRotation)) continue;
        child->syncedPosition = local;
        child->syncedRotation = localRotation;
        b->compound->updateChildTransform(child->childIndex, ToBt(local, localRotation), false);
        moved = true;
      }
      if (moved) b->compound->recalculateLocalAabb();
    }
    for (auto& proxy : colliders) {
      if (!proxy || proxy->removed || proxy->placement != ColliderProxy::Placement::Standalone)
        continue;
      PlaceFollower(*proxy);
    }
    syncFrame = Time::frameCount();
    syncStep = stepCount;
    syncInPhysics = Time::inPhysicsStep();
  }

  void PrepareQuery() {
    const bool stale = syncFrame != Time::frameCount() || syncStep != stepCount ||
                       syncInPhysics != Time::inPhysicsStep();
    if (stale) {
      SyncTransforms();
    } else {
      FlushStructure();
    }
  }

  void WriteBackPoses() {
    for (auto& b : bodies) {
      if (b->removed || !b->inWorld || b->rigidbody->isKinematic()) continue;
      const btTransform& pose = b->body->getWorldTransform();
      Transform& t = b->rigidbody->transform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      b->syncedPosition = t.position();
      b->syncedRotation = t.rotation();
    }
    for (auto& proxy : colliders) {
      if (!proxy || proxy->removed || proxy->placement != ColliderProxy::Placement::Standalone ||
          proxy->body == nullptr) {
        continue;
      }
      PlaceFollower(*proxy);
    }
  }

  // ---- step ----

  void ApplyDragAndMotors(float dt) {
    for (auto& b : bodies) {
      if (b->removed || !b->inWorld || b->rigidbody->isKinematic()) continue;
      btRigidBody& body = *b->body;
      const Rigidbody& rb = *b->rigidbody;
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
        const vec3 force = wheel.transform().forward() * (wheel.motorTorque / radius);
        body.applyForce(ToBt(force), ToBt(position) - body.getCenterOfMassPosition());
      }
    }
  }

  void CollectCandidates() {
    candidates.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int n = m->getNumContacts();
      if (n == 0) continue;
      const btManifoldPoint& first = m->getContactPoint(0);
      ColliderProxy* p0 = ProxyFromStamp(first.m_index0, first.m_partId0, m->getBody0());
      ColliderProxy* p1 = ProxyFromStamp(first.m_index1, first.m_partId1, m->getBody1());
      if (p0 == nullptr || p1 == nullptr || p0 == p1 || p0->removed || p1->removed) continue;
      Candidate c;
      const bool swap = p1->uid < p0->uid;
      c.a = swap ? p1 : p0;
      c.b = swap ? p0 : p1;
      c.uidA = c.a->uid;
      c.uidB = c.b->uid;
      const float towardsA = swap ? -1.0f : 1.0f;  // Bullet's normal points from body1 to body0
      for (int j = 0; j < n; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() <= 0.0f || pt.m_appliedImpulse > 0.0f) c.touching = true;
        c.impulse += pt.m_normalWorldOnB * (pt.m_appliedImpulse * towardsA);
      }
      c.point = first.m_positionWorldOnB;
      c.normal = first.m_normalWorldOnB * towardsA;
      candidates.push_back(c);
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
      return KeyLess(x.uidA, x.uidB, y.uidA, y.uidB);
    });
    // One entry per collider pair.
    size_t out = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (out > 0 && candidates[out - 1].uidA == candidates[i].uidA &&
          candidates[out - 1].uidB == candidates[i].uidB) {
        candidates[out - 1].touching |= candidates[i].touching;
        candidates[out - 1].impulse += candidates[i].impulse;
      } else {
        candidates[out++] = candidates[i];
      }
    }
    candidates.resize(out);
  }

  ContactRecord NewRecord(const Candidate& c) {
    ContactRecord r;
    r.uidA = c.uidA;
    r.uidB = c.uidB;
    r.a = c.a;
    r.b = c.b;
    r.bodyA = c.a->body;
    r.bodyB = c.b->body;
    r.trigger = c.a->placedAsTrigger || c.b->placedAsTrigger;
    r.isNew = true;
    r.impulse = c.impulse.length();
    r.point = FromBt(c.point);
    r.normal = FromBt(c.normal);
    r.relativeVelocity = VelocityAt(c.a, c.point) - VelocityAt(c.b, c.point);
    return r;
  }

  void DiffContacts() {
    nextContacts.clear();
    ended.clear();
    size_t i = 0;  // old
    size_t j = 0;  // candidates
    while (i < contacts.size() || j < candidates.size()) {
      if (i < contacts.size() && contacts[i].ended) {
        ++i;
        continue;
      }
      const bool haveOld = i < contacts.size();
      const bool haveNew = j < candidates.size();
      if (haveOld && haveNew && contacts[i].uidA == candidates[j].uidA &&
          contacts[i].uidB == candidates[j].uidB) {
        ContactRecord r = contacts[i];
        r.isNew = false;
        nextContacts.push_back(r);
        ++i;
        ++j;
      } else if (haveOld && (!haveNew || KeyLess(contacts[i].uidA, contacts[i].uidB,
                                                 candidates[j].uidA, candidates[j].uidB))) {
        ended.push_back(contacts[i]);
        ++i;
      } else {
        if (candidates[j].touching) nextContacts.push_back(NewRecord(candidates[j]));
        ++j;
      }
    }
    contacts.swap(nextContacts);
  }

  // ---- delivery ----

  enum class Phase { Begin, Stay, End };

  static int CountOnBody(BodyProxy& body, uint64_t otherUid, int delta) {
    for (auto it = body.contacts.begin(); it != body.contacts.end(); ++it) {
      if (it->otherUid != otherUid) continue;
      it->count += delta;
      const int count = it->count;
      if (count <= 0) body.contacts.erase(it);
      return count;
    }
    if (delta <= 0) return 0;
    body.contacts.push_back({otherUid, delta, 0});
    return delta;
  }

  static bool StayOnBody(BodyProxy& body, uint64_t otherUid, uint64_t step) {
    for (BodyContact& entry : body.contacts) {
      if (entry.otherUid != otherUid) continue;
      if (entry.stayStep == step) return false;
      entry.stayStep = step;
      return true;
    }
    return false;
  }

  static void Send(Phase phase, bool trigger, SceneObject& target, const Collision& collision) {
    // An object on its way out (a scene being unloaded) hears nothing more.
    if (target.destroyPending()) return;
    if (trigger) {
      if (phase == Phase::Begin) DeliverTriggerBegin(target, *collision.collider);
      if (phase == Phase::Stay) DeliverTriggerStay(target, *collision.collider);
      if (phase == Phase::End) DeliverTriggerEnd(target, *collision.collider);
    } else {
      if (phase == Phase::Begin) DeliverCollisionBegin(target, collision);
      if (phase == Phase::End) DeliverCollisionEnd(target, collision);
    }
  }

  void DeliverSide(Phase phase, const ContactRecord& r, bool sideA) {
    ColliderProxy* self = sideA ? r.a : r.b;
    ColliderProxy* other = sideA ? r.b : r.a;
    BodyProxy* selfBody = sideA ? r.bodyA : r.bodyB;
    BodyProxy* otherBody = sideA ? r.bodyB : r.bodyA;
    const float sign = sideA ? 1.0f : -1.0f;
    Collision collision;
    collision.collider = other->collider;
    collision.rigidbody =
        otherBody != nullptr && !otherBody->removed ? otherBody->rigidbody : nullptr;
    collision.otherObject = &other->collider->sceneObject();
    collision.impulse = r.impulse;
    collision.point = r.point;
    collision.normal = r.normal * sign;
    collision.relativeVelocity = r.relativeVelocity * sign;

    SceneObject& own = self->collider->sceneObject();
    SceneObject* bodyObject =
        selfBody != nullptr && !selfBody->removed ? &selfBody->rigidbody->sceneObject() : nullptr;
    if (&own != bodyObject) Send(phase, r.trigger, own, collision);
    if (bodyObject == nullptr) return;
    bool send = false;
    if (phase == Phase::Begin) send = CountOnBody(*selfBody, other->uid, +1) == 1;
    if (phase == Phase::End) send = CountOnBody(*selfBody, other->uid, -1) == 0;
    if (phase == Phase::Stay) send = StayOnBody(*selfBody, other->uid, stepCount);
    if (send) Send(phase, r.trigger, *bodyObject, collision);
  }

  void Deliver(Phase phase, const ContactRecord& r) {
    const int solid = r.trigger ? 0 : 1;
    if (phase == Phase::Begin) {
      ++r.a->contactCount;
      ++r.b->contactCount;
      r.a->solidContactCount += solid;
      r.b->solidContactCount += solid;
    } else if (phase == Phase::End) {
      --r.a->contactCount;
      --r.b->contactCount;
      r.a->solidContactCount -= solid;
      r.b->solidContactCount -= solid;
    }
    DeliverSide(phase, r, true);
    DeliverSide(phase, r, false);
  }

  void DeliverStep() {
    delivering = true;
    for (size_t i = 0; i < contacts.size(); ++i) {
      ContactRecord& r = contacts[i];
      if (!r.isNew || r.ended) continue;
      r.begun = true;
      Deliver(Phase::Begin, r);
    }
    for (size_t i = 0; i < contacts.size(); ++i) {
      const ContactRecord& r = contacts[i];
      if (r.isNew || r.ended || !r.trigger) continue;
      Deliver(Phase::Stay, r);
    }
    for (size_t i = 0; i < ended.size(); ++i) Deliver(Phase::End, ended[i]);
    delivering = false;
  }

  // A collider left the world: its contacts end now, while both sides still exist.
  void EndContactsOf(const ColliderProxy* proxy) {
    for (size_t i = 0; i < contacts.size(); ++i) {
      ContactRecord& r = contacts[i];
      if (r.ended || (r.a != proxy && r.b != proxy)) continue;
      r.ended = true;
      if (!r.begun) continue;
      const ContactRecord copy = r;
      const bool wasDelivering = delivering;
      delivering = true;
      Deliver(Phase::End, copy);
      delivering = wasDelivering;
    }
  }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
  _impl->world.setGravity(ToBt(_gravity));
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(const vec3& gravity) {
  _gravity = gravity;
  _impl->world.setGravity(ToBt(gravity));
  for (auto& b : _impl->bodies) {
    if (!b->removed) _impl->ApplyGravityFlag(*b);
  }
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return _impl->world;
}

void PhysicsWorld::SyncFromScene() {
  _impl->SyncTransforms();
}

void PhysicsWorld::StepPhysics(float dt) {
  Impl& impl = *_impl;
  if (dt <= 0.0f) return;
  impl.SyncTransforms();
  impl.ApplyDragAndMotors(dt);
  impl.world.stepSimulation(dt, 0, dt);
  ++impl.stepCount;
  impl.WriteBackPoses();
  impl.syncFrame = Time::frameCount();
  impl.syncStep = impl.stepCount;
  impl.syncInPhysics = Time::inPhysicsStep();
  impl.CollectCandidates();
  impl.DiffContacts();
  impl.DeliverStep();
  if (impl.structureDirty) impl.FlushStructure();
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  Impl& impl = *_impl;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = &rigidbody;
  const Transform& t = rigidbody.transform();
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &impl.emptyShape);
  proxy->body = std::make_unique<btRigidBody>(info);
  proxy->body->setUserPointer(proxy.get());
  proxy->body->setUserIndex(kBodyProxy);
  proxy->syncedPosition = t.position();
  proxy->syncedRotation = t.rotation();
  const btTransform pose = ToBt(proxy->syncedPosition, proxy->syncedRotation);
  proxy->body->setCenterOfMassTransform(pose);
  proxy->body->setInterpolationWorldTransform(pose);
  proxy->body->setLinearVelocity(ToBt(rigidbody._velocity));
  proxy->body->setAngularVelocity(ToBt(rigidbody._angularVelocity));
  rigidbody._world = this;
  rigidbody._proxy = proxy.get();
  impl.bodies.push_back(std::move(proxy));
  impl.structureDirty = true;
  impl.recheckPlacements = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  Impl& impl = *_impl;
  BodyProxy* proxy = rigidbody._proxy;
  rigidbody._world = nullptr;
  rigidbody._proxy = nullptr;
  if (proxy == nullptr) return;
  proxy->removed = true;
  if (proxy->inWorld) {
    impl.world.removeRigidBody(proxy->body.get());
    proxy->inWorld = false;
  }
  for (ColliderProxy* child : proxy->children) {
    child->placement = ColliderProxy::Placement::None;
    child->body = nullptr;
    child->childIndex = -1;
    child->placementDirty = true;
  }
  proxy->children.clear();
  for (auto& c : impl.colliders) {
    if (c && c->body == proxy) {
      impl.Detach(*c);
      c->placementDirty = true;
    }
  }
  for (ContactRecord& r : impl.contacts) {
    if (r.bodyA == proxy) r.bodyA = nullptr;
    if (r.bodyB == proxy) r.bodyB = nullptr;
  }
  impl.structureDirty = true;
  impl.recheckPlacements = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody) {
  if (rigidbody._proxy == nullptr) return;
  rigidbody._proxy->rebuild = true;
  _impl->structureDirty = true;
}

void PhysicsWorld::TeleportBody(Rigidbody& rigidbody) {
  if (rigidbody._proxy != nullptr) _impl->TeleportBody(*rigidbody._proxy);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& impl = *_impl;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->uid = impl.nextUid++;
  proxy->generation = impl.nextGeneration++;
  collider._world = this;
  collider._proxy = proxy.get();
  if (!impl.freeSlots.empty()) {
    proxy->slot = impl.freeSlots.back();
    impl.freeSlots.pop_back();
    impl.colliders[static_cast<size_t>(proxy->slot)] = std::move(proxy);
  } else {
    proxy->slot = static_cast<int>(impl.colliders.size());
    impl.colliders.push_back(std::move(proxy));
  }
  impl.structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Impl& impl = *_impl;
  ColliderProxy* proxy = collider._proxy;
  collider._world = nullptr;
  collider._proxy = nullptr;
  if (proxy == nullptr) return;
  proxy->removed = true;
  if (proxy->placement == ColliderProxy::Placement::Standalone && proxy->object) {
    impl.world.removeCollisionObject(proxy->object.get());
    proxy->object.reset();
    proxy->placement = ColliderProxy::Placement::None;
  } else if (proxy->placement == ColliderProxy::Placement::Child && proxy->body != nullptr) {
    proxy->body->rebuild = true;
  }
  impl.structureDirty = true;
  impl.EndContactsOf(proxy);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider._proxy == nullptr) return;
  collider._proxy->shapeDirty = true;
  _impl->structureDirty = true;
}

// ---- queries ----

namespace {

bool LayerMatches(const Collider& c, uint32_t mask) {
  const int layer = c.sceneObject().layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

bool Accepts(const ColliderProxy* p, uint32_t mask, TriggerQuery triggers) {
  if (p == nullptr || p->removed) return false;
  if (p->placedAsTrigger && triggers == TriggerQuery::Ignore) return false;
  return LayerMatches(*p->collider, mask);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  TriggerQuery triggers;
  ColliderProxy* hitProxy = nullptr;
  btVector3 normal{0, 0, 0};

  RayCallback(uint32_t layerMask, TriggerQuery t) : mask(layerMask), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderProxy) {
      return Accepts(static_cast<const ColliderProxy*>(object->getUserPointer()), mask, triggers);
    }
    return object->getUserIndex() == kBodyProxy;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    const btCollisionObject* object = result.m_collisionObject;
    ColliderProxy* proxy = nullptr;
    if (object->getUserIndex() == kColliderProxy) {
      proxy = static_cast<ColliderProxy*>(object->getUserPointer());
    } else {
      const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
      if (child >= 0 && static_cast<size_t>(child) < body->children.size()) {
        proxy = body->children[static_cast<size_t>(child)];
      }
    }
    if (!Accepts(proxy, mask, triggers) || result.m_hitFraction >= m_closestHitFraction) {
      return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = object;
    hitProxy = proxy;
    normal = normalInWorld ? result.m_hitNormalLocal
                           : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query;
  uint32_t mask;
  TriggerQuery triggers;
  uint32_t mark;
  std::vector<Collider*>& results;

  OverlapCallback(const btCollisionObject* q, uint32_t m, TriggerQuery t, uint32_t queryMark,
                  std::vector<Collider*>& out)
      : query(q), mask(m), triggers(t), mark(queryMark), results(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderProxy) {
      return Accepts(static_cast<const ColliderProxy*>(object->getUserPointer()), mask, triggers);
    }
    return object->getUserIndex() == kBodyProxy;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    ColliderProxy* proxy = ProxyOfShape(other);
    if (!Accepts(proxy, mask, triggers) || proxy->queryMark == mark) return 0;
    proxy->queryMark = mark;
    results.push_back(proxy->collider);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  const vec3 dir = SafeNormalize(direction);
  if (dir == vec3(0.0f) || !(maxDistance > 0.0f)) return false;
  const float length = std::min(maxDistance, kRayCap);
  _impl->PrepareQuery();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  RayCallback callback(layerMask, triggers);
  _impl->world.rayTest(from, to, callback);
  if (callback.hitProxy == nullptr) return false;
  if (hit != nullptr) {
    hit->collider = callback.hitProxy->collider;
    BodyProxy* body = callback.hitProxy->body;
    hit->rigidbody = body != nullptr && !body->removed ? body->rigidbody : nullptr;
    hit->distance = callback.m_closestHitFraction * length;
    hit->point = origin + dir * hit->distance;
    hit->normal = SafeNormalize(FromBt(callback.normal));
  }
  return true;
}

size_t PhysicsWorld::OverlapSphere(const vec3& center, float radius,
                                   std::vector<Collider*>& results, uint32_t layerMask,
                                   TriggerQuery triggers) {
  results.clear();
  if (!(radius >= 0.0f)) return 0;
  Impl& impl = *_impl;
  impl.PrepareQuery();
  impl.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt(center));
  impl.queryObject.setWorldTransform(pose);
  ++impl.queryMark;
  OverlapCallback callback(&impl.queryObject, layerMask, triggers, impl.queryMark, results);
  impl.world.contactTest(&impl.queryObject, callback);
  return results.size();
}

namespace {

// The closest hit of a swept sphere, with the same filters as the ray: layers, triggers, and the
// colliders of one body passed through.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  uint32_t mask;
  TriggerQuery triggers;
  const Rigidbody* ignore;
  ColliderProxy* hitProxy = nullptr;

  SweepCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, TriggerQuery t,
                const Rigidbody* ignored)
      : ClosestConvexResultCallback(from, to), mask(layerMask), triggers(t), ignore(ignored) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderProxy) {
      return Accepts(static_cast<const ColliderProxy*>(object->getUserPointer()), mask, triggers);
    }
    if (object->getUserIndex() != kBodyProxy) return false;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    return ignore == nullptr || body->rigidbody != ignore;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const btCollisionObject* object = result.m_hitCollisionObject;
    ColliderProxy* proxy = nullptr;
    if (object->getUserIndex() == kColliderProxy) {
      proxy = static_cast<ColliderProxy*>(object->getUserPointer());
    } else {
      const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
      if (child >= 0 && static_cast<size_t>(child) < body->children.size()) {
        proxy = body->children[static_cast<size_t>(child)];
      }
    }
    if (!Accepts(proxy, mask, triggers) || result.m_hitFraction >= m_closestHitFraction) {
      return m_closestHitFraction;
    }
    hitProxy = proxy;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
};

}  // namespace

bool PhysicsWorld::SphereCast(const vec3& origin, float radius, const vec3& direction,
                              RaycastHit* hit, float maxDistance, uint32_t layerMask,
                              TriggerQuery triggers, const Rigidbody* ignore) {
  const vec3 dir = SafeNormalize(direction);
  if (dir == vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  const float length = std::min(maxDistance, kRayCap);
  _impl->PrepareQuery();
  btSphereShape sphere(radius);
  btTransform from;
  from.setIdentity();
  from.setOrigin(ToBt(origin));
  btTransform to;
  to.setIdentity();
  to.setOrigin(ToBt(origin + dir * length));
  SweepCallback callback(from.getOrigin(), to.getOrigin(), layerMask, triggers, ignore);
  _impl->world.convexSweepTest(&sphere, from, to, callback);
  if (callback.hitProxy == nullptr) return false;
  if (hit != nullptr) {
    hit->collider = callback.hitProxy->collider;
    BodyProxy* body = callback.hitProxy->body;
    hit->rigidbody = body != nullptr && !body->removed ? body->rigidbody : nullptr;
    hit->distance = callback.m_closestHitFraction * length;
    hit->point = FromBt(callback.m_hitPointWorld);
    hit->normal = SafeNormalize(FromBt(callback.m_hitNormalWorld));
  }
  return true;
}

namespace Physics {

bool SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit* hit,
                float maxDistance, uint32_t layerMask, TriggerQuery triggers, const Rigidbody* ignore) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr && world->SphereCast(origin, radius, direction, hit, maxDistance,
                                               layerMask, triggers, ignore);
}

bool Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit, float maxDistance,
             uint32_t layerMask, TriggerQuery triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr &&
         world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

size_t OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& results,
                     uint32_t layerMask, TriggerQuery triggers) {
  results.clear();
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr ? world->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

}  // namespace Physics

}  // namespace engine
