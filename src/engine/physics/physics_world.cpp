// The physics world's owner: Bullet's world and the proxies live in the Impl, which is built and
// torn down here; registration of bodies and colliders and the order of one step are here too.
// What the Impl does is spread over one source per job (see physics_world_impl.h).
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

PhysicsWorld::Impl::Impl() {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Bullet now refreshes the bounds of active objects only, so code that moves a static or
  // sleeping object must update its bounds explicitly.
  world.setForceUpdateAllAabbs(false);
  // This hook is one global for the whole process, and Bullet calls it only for contacts where an
  // object has the custom material flag.
  gContactAddedCallback = &StampContact;
  queryObject.setCollisionShape(&querySphere);
}

// Bodies and colliders are declared after the Bullet world and so destroyed before it; they must
// leave it here, or it would hold pointers to freed objects. Components still registered lose
// their back pointers, so disabling them later does not reach into a dead world. Removed proxies
// skip that part, because their component may no longer exist.
PhysicsWorld::Impl::~Impl() {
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

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
  _impl->world.setGravity(ToBt(_gravity));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(const vec3& gravity) {
  _gravity = gravity;
  _impl->world.setGravity(ToBt(gravity));
  // Bullet passes a new world gravity only to bodies that are awake, so the registered ones go
  // through ApplyGravityFlag as well, after the world has its new value.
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
  for (auto& b : impl.bodies) {
    // Taken after the sync and before the step, this pose is the start of the blend in renderPose;
    // the pose written back after the step is its end.
    b->previousPosition = b->syncedPosition;
    b->previousRotation = b->syncedRotation;
    b->stepped = true;
  }
  impl.ApplyDragAndMotors(dt);
  // With zero substeps Bullet takes dt as one step and carries no leftover time to the next call.
  impl.world.stepSimulation(dt, 0, dt);
  ++impl.stepCount;
  impl.WriteBackPoses();
  // After the write-back, Bullet and the transforms agree, so this phase is recorded as synced.
  // The step count has to be raised before it is copied here.
  impl.syncFrame = Time::frameCount();
  impl.syncStep = impl.stepCount;
  impl.syncInPhysics = Time::inPhysicsStep();
  // Components are called only after Bullet has finished, so a callback that adds or removes
  // objects does not change the world in the middle of its step.
  impl.CollectCandidates();
  impl.DiffContacts();
  impl.DeliverStep();
  // Callbacks that registered, removed or changed components have raised this flag; their changes
  // are applied before the step returns.
  if (impl.structureDirty) impl.FlushStructure();
}

void PhysicsWorld::BeforeRender() {
  Impl& impl = *_impl;
  impl.shownPoses.clear();
  for (auto& b : impl.bodies) {
    if (b->removed || !b->inWorld) continue;
    Rigidbody& body = *b->rigidbody;
    if (body.interpolation != RigidbodyInterpolation::Interpolate) continue;
    const Rigidbody::Pose pose = body.renderPose();
    Transform& t = body.transform();
    if (SamePose(pose.position, pose.rotation, t.position(), t.rotation())) continue;
    // The local pose has to be saved before the move, as SetPositionAndRotation overwrites it.
    impl.shownPoses.emplace_back(&t, t.localPose());
    t.SetPositionAndRotation(pose.position, pose.rotation);
  }
}

void PhysicsWorld::AfterRender() {
  Impl& impl = *_impl;
  // Back to the simulated poses bit for bit: the next sync sees no move, and no script or step
  // ever sees a drawn pose.
  for (auto it = impl.shownPoses.rbegin(); it != impl.shownPoses.rend(); ++it) {
    it->first->RestoreLocalPose(it->second);
  }
  impl.shownPoses.clear();
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  Impl& impl = *_impl;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = &rigidbody;
  const Transform& t = rigidbody.transform();
  // There is no motion state, so poses travel through explicit syncing. The shared empty shape
  // lets the body exist before any collider is placed on it.
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &impl.emptyShape);
  proxy->body = std::make_unique<btRigidBody>(info);
  // The proxy is allocated on its own, so this address stays valid when the vector of bodies
  // grows.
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
  // A new body can take over colliders on its object and descendants that stood alone or belonged
  // to a body further up.
  impl.recheckPlacements = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  Impl& impl = *_impl;
  BodyProxy* proxy = rigidbody._proxy;
  rigidbody._world = nullptr;
  rigidbody._proxy = nullptr;
  if (proxy == nullptr) return;
  // The proxy is only marked and stays in impl.bodies, so loops over the bodies must expect
  // removed entries.
  proxy->removed = true;
  if (proxy->inWorld) {
    impl.world.removeRigidBody(proxy->body.get());
    proxy->inWorld = false;
  }
  // Children are released directly and lose their body pointer, so the loop below passes them by;
  // it catches colliders that refer to this body without being in its list.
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
  // The contacts themselves remain, since their colliders may still be in the world; only the
  // pointers to the departing body are cleared.
  for (ContactRecord& r : impl.contacts) {
    if (r.bodyA == proxy) r.bodyA = nullptr;
    if (r.bodyB == proxy) r.bodyB = nullptr;
  }
  impl.structureDirty = true;
  impl.recheckPlacements = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody) {
  if (rigidbody._proxy == nullptr) return;
  // The work is put off, so several setters called in a row share one rebuild.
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
  // Slots are reused but uids and generations keep counting. If a collider with slot 3 and
  // generation 7 leaves and the next gets slot 3 with generation 12, a contact point stamped (3,
  // 7) can be told from the new one.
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
    // The body's shape may still contain this collider's, so the proxy stays in its slot and the
    // body is marked for rebuilding.
    proxy->body->rebuild = true;
  }
  impl.structureDirty = true;
  // This comes last, so whatever ending the contacts sets off already finds the collider
  // unregistered.
  impl.EndContactsOf(proxy);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider._proxy == nullptr) return;
  collider._proxy->shapeDirty = true;
  _impl->structureDirty = true;
}

}  // namespace engine
