// Placement and pose sync: where each collider sits in Bullet (a child of its body's compound or a
// standalone object), rebuilding bodies when that changes, and moving Bullet's poses to and from
// the scene's transforms.
#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Place makes only shapes that pass this test children of a body's compound; a height field or a
// concave mesh becomes an object of its own.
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

}  // namespace

// Walks from the collider's own object up to the root, and the nearest active, enabled Rigidbody
// wins. Disabled bodies are passed over.
BodyProxy* PhysicsWorld::Impl::FindOwner(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->sceneObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body == nullptr || !body->isActiveAndEnabled()) continue;
      // The search ends here even when the proxy is null: the collider is then placed as if it had
      // no body, and is not handed to a body further up.
      return body->_proxy;  // may be nullptr when the body is not in a world
    }
  }
  return nullptr;
}

// Undoes either placement and leaves the proxy at None, so a second call does nothing. The shape
// itself is kept, which lets Place reuse it when only the owner or the trigger state changed.
void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
  if (p.placement == ColliderProxy::Placement::Child && p.body != nullptr) {
    auto& list = p.body->children;
    list.erase(std::remove(list.begin(), list.end(), &p), list.end());
    // The children after the erased one have moved down an index, and the compound still holds the
    // old list until RebuildBody makes a new one.
    p.body->rebuild = true;
  } else if (p.placement == ColliderProxy::Placement::Standalone && p.object) {
    // The object must leave the world before it is destroyed, as Bullet keeps a plain pointer to
    // it.
    world.removeCollisionObject(p.object.get());
    p.object.reset();
  }
  p.placement = ColliderProxy::Placement::None;
  p.body = nullptr;
  p.childIndex = -1;
}

// Needs p.shape, p.body and p.placedAsTrigger already set, since the flags and the activation
// state are chosen from them.
void PhysicsWorld::Impl::PlaceStandalone(ColliderProxy& p) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(p.shape.get());
  object->setUserPointer(&p);
  object->setUserIndex(kColliderProxy);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // A standalone collider with an owner follows a body that moves, so Bullet must treat it as
  // kinematic; one without an owner is static.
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
  // Recording the pose given to Bullet lets PlaceFollower skip this collider until its transform
  // really changes.
  p.syncedPosition = position;
  p.syncedRotation = rotation;
  p.object = std::move(object);
  world.addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
}

// Brings a collider to the placement its current state asks for. A solid convex shape under a body
// becomes a compound child; triggers and concave shapes stay standalone but still record their
// owner in p.body. If a child box is turned into a trigger, the wanted placement goes from Child
// to Standalone, so it is detached, its body is marked for a rebuild and it gets its own object.
void PhysicsWorld::Impl::Place(ColliderProxy& p) {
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
  // A collider that ends up without a shape stays detached at Placement::None, which the sync
  // loops skip.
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

// Builds a fresh compound from b.children and sets mass, inertia and flags again. The body is out
// of the world meanwhile, so that Bullet drops its old contact pairs and bounds and takes it in
// again with the new shape and flags.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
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
    // The child's pose is expressed in the body's frame. With the body at (10, 0, 0) turned 90
    // degrees about Y and the child at (10, 0, 2), the offset (0, 0, 2) becomes (-2, 0, 0).
    child.syncedPosition = inverse * (position - bodyPosition);
    child.syncedRotation = inverse * rotation;
    // The index must equal the position in b.children: SyncTransforms updates the compound through
    // it, and HitCollider turns a child index from Bullet back into a collider.
    child.childIndex = static_cast<int>(i);
    compound->addChildShape(ToBt(child.syncedPosition, child.syncedRotation), child.shape.get());
  }
  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                               : static_cast<btCollisionShape*>(compound.get());
  // The new shape is set before b.compound is replaced, because that assignment frees the old
  // compound the body was pointing at.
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
      // Without colliders there is no shape to take inertia from. A tenth of the mass on each
      // axis, 1 for a mass of 10, keeps it above zero; Bullet reads zero inertia as a body that
      // cannot be turned.
      inertia.setValue(0.1f * rb.mass(), 0.1f * rb.mass(), 0.1f * rb.mass());
    } else {
      b.compound->calculateLocalInertia(rb.mass(), inertia);
    }
    body.setMassProps(rb.mass(), inertia);
  }
  // Written after setMassProps, which turns on Bullet's static flag for a zero mass. The flags
  // gathered before that call overwrite the change, so a kinematic body is not made static by it.
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.forceActivationState(DISABLE_DEACTIVATION);
  // Bullet's own damping stays at zero because ApplyDragAndMotors applies the drag; with both,
  // bodies would be slowed twice.
  body.setDamping(0.0f, 0.0f);

  // The filters are passed explicitly because the overload without them puts kinematic bodies in
  // Bullet's static group, which is not paired with other objects of that group.
  world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Has to come after addRigidBody, which can itself give the body the world's gravity, and after
  // the mass is set, which Bullet multiplies into the gravity force.
  ApplyGravityFlag(b);
  b.inWorld = true;
}

void PhysicsWorld::Impl::ApplyGravityFlag(BodyProxy& b) {
  btRigidBody& body = *b.body;
  if (b.rigidbody->useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

// Applies all pending structure changes in a fixed order: colliders are detached or placed first,
// since that marks bodies for rebuilding, then the marked bodies are rebuilt, and only then are
// removed proxies freed.
void PhysicsWorld::Impl::FlushStructure() {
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
      // The entry becomes null instead of being erased, so the other colliders keep their slots;
      // loops over the table therefore test for null.
      colliders[i].reset();
      freeSlots.push_back(static_cast<int>(i));
    }
  }
  std::erase_if(bodies, [](const std::unique_ptr<BodyProxy>& b) { return b->removed; });
}

// Moves the Bullet body to its transform's pose. Velocities are not touched, so a moving dynamic
// body carries on from the new place.
void PhysicsWorld::Impl::TeleportBody(BodyProxy& b) {
  const Transform& t = b.rigidbody->transform();
  b.syncedPosition = t.position();
  b.syncedRotation = t.rotation();
  // Put somewhere new, it is drawn there at once, not swept across from where it was.
  b.previousPosition = b.syncedPosition;
  b.previousRotation = b.syncedRotation;
  const btTransform pose = ToBt(b.syncedPosition, b.syncedRotation);
  if (b.rigidbody->isKinematic()) {
    b.body->setWorldTransform(pose);  // Bullet derives the kinematic velocity from the move
  } else {
    b.body->setCenterOfMassTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
  }
}

// For standalone colliders only, as it uses p.object without a test.
void PhysicsWorld::Impl::PlaceFollower(ColliderProxy& p) {
  vec3 position;
  quat rotation;
  ShapePose(p, position, rotation);
  if (SamePose(position, rotation, p.syncedPosition, p.syncedRotation)) return;
  p.syncedPosition = position;
  p.syncedRotation = rotation;
  p.object->setWorldTransform(ToBt(position, rotation));
  // Refreshes the broadphase bounds at once, so a query made before the next step finds the
  // collider at its new place.
  world.updateSingleAabb(p.object.get());
}

void PhysicsWorld::Impl::SyncTransforms() {
  // While bodies show their drawn poses their transforms are not where the simulation has them:
  // queries made while drawing see the poses of the last sync.
  if (!shownPoses.empty()) return;
  for (auto& proxy : colliders) {
    if (!proxy || proxy->removed || proxy->placement == ColliderProxy::Placement::None) continue;
    // The scale is built into the shape, so a change needs a new shape. It is marked here, ahead
    // of FlushStructure, so that the rebuild happens within this same sync.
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
    // Only a pose that differs from the last synced one counts as a move, so the results
    // WriteBackPoses stored do not teleport the body.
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
      // The false puts off recomputing the compound's bounds, which is done once after the loop
      // however many children moved.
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
  // PrepareQuery compares these three stamps to decide whether the poses are still current.
  syncFrame = Time::frameCount();
  syncStep = stepCount;
  syncInPhysics = Time::inPhysicsStep();
}

void PhysicsWorld::Impl::WriteBackPoses() {
  for (auto& b : bodies) {
    if (b->removed || !b->inWorld || b->rigidbody->isKinematic()) continue;
    const btTransform& pose = b->body->getWorldTransform();
    Transform& t = b->rigidbody->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Read back from the transform, not taken from Bullet: the setter and getter may round, and
    // SamePose would take the smallest difference for a move at the next sync.
    b->syncedPosition = t.position();
    b->syncedRotation = t.rotation();
  }
  // Runs after every body has been written, because followers take their pose from transforms that
  // may hang below those bodies.
  for (auto& proxy : colliders) {
    if (!proxy || proxy->removed || proxy->placement != ColliderProxy::Placement::Standalone ||
        proxy->body == nullptr) {
      continue;
    }
    PlaceFollower(*proxy);
  }
}

}  // namespace engine
