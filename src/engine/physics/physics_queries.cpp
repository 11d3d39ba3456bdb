// Queries: ray casts and sphere overlaps against the colliders in the world, by layer.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

// Does a full sync when the frame, the step count or the in-step state has changed since the last
// one, and otherwise only flushes structure changes. A transform moved between two queries with
// equal stamps is thus seen by the second one only after the next sync.
void PhysicsWorld::Impl::PrepareQuery() {
  const bool stale = syncFrame != Time::frameCount() || syncStep != stepCount ||
                     syncInPhysics != Time::inPhysicsStep();
  if (stale) {
    SyncTransforms();
  } else {
    FlushStructure();
  }
}

namespace {

// Rays asked for without a length end this far away.
constexpr float kRayCap = 100000.0f;

bool LayerMatches(const Collider& c, uint32_t mask) {
  const int layer = c.sceneObject().layer();
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined. Layer 3 tests the bit with value 8.
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Takes null so that HitCollider's result can be passed straight in.
bool Accepts(const ColliderProxy* p, uint32_t mask, TriggerQuery triggers) {
  if (p == nullptr || p->removed) return false;
  // Tests the trigger state the collider was placed with, which is what Bullet currently holds.
  if (p->placedAsTrigger && triggers == TriggerQuery::Ignore) return false;
  return LayerMatches(*p->collider, mask);
}

// Whether a ray or sweep looks at `proxy`'s object: a collider the filters accept, or a body
// (its children are filtered per hit) other than `ignore`.
bool QueryNeeds(const btBroadphaseProxy* proxy, uint32_t mask, TriggerQuery triggers,
                const Rigidbody* ignore) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() == kColliderProxy) {
    return Accepts(static_cast<const ColliderProxy*>(object->getUserPointer()), mask, triggers);
  }
  // An object with neither user index has a user pointer of unknown type, so it is turned away
  // before the cast.
  if (object->getUserIndex() != kBodyProxy) return false;
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  return ignore == nullptr || body->rigidbody != ignore;
}

// The collider a hit on `object` touched: the collider itself, or the body's compound child.
ColliderProxy* HitCollider(const btCollisionObject* object,
                           const btCollisionWorld::LocalShapeInfo* shape) {
  if (object->getUserIndex() == kColliderProxy) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
  }
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  // For a compound, Bullet's ray and sweep tests report the child's index in m_triangleIndex. A
  // value of 2 means body->children[2], which holds because RebuildBody adds the children in list
  // order.
  const int child = shape != nullptr ? shape->m_triangleIndex : 0;
  if (child >= 0 && static_cast<size_t>(child) < body->children.size()) {
    return body->children[static_cast<size_t>(child)];
  }
  // An index outside the list, as with a body that has no children, gives null, and Accepts then
  // drops the hit.
  return nullptr;
}

// Keeps the closest accepted hit. Filtering happens twice: needsCollision spares Bullet whole
// objects, and addSingleResult checks the child that was hit, since the children of one body can
// be on different layers.
struct RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  TriggerQuery triggers;
  ColliderProxy* hitProxy = nullptr;
  btVector3 normal{0, 0, 0};

  RayCallback(uint32_t layerMask, TriggerQuery t) : mask(layerMask), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryNeeds(proxy, mask, triggers, nullptr);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    const btCollisionObject* object = result.m_collisionObject;
    ColliderProxy* proxy = HitCollider(object, result.m_localShapeInfo);
    if (!Accepts(proxy, mask, triggers) || result.m_hitFraction >= m_closestHitFraction) {
      // Returning the unchanged fraction keeps the ray at its present length, so a rejected child
      // does not hide what lies behind it.
      return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = object;
    hitProxy = proxy;
    // Bullet may give the normal in the object's frame; the object's rotation then turns it into
    // world space.
    normal = normalInWorld ? result.m_hitNormalLocal
                           : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
};

// Collects each overlapped collider once, although Bullet calls addSingleResult for every contact
// point and a mesh can yield many.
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
    return QueryNeeds(proxy, mask, triggers, nullptr);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are near but still apart; a positive distance is such a gap.
    // Exact touching, at 0, counts as overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // The query sphere can be on either side of the pair, so the other side is found by
    // comparison.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    ColliderProxy* proxy = ProxyOfShape(other);
    // The mark stands in for a search of the results. In a query with mark 7 the first point sets
    // the collider's mark to 7 and later points are skipped, while marks left by earlier queries
    // differ and need no clearing.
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
  // Written as a negated comparison so that a NaN distance is rejected as well.
  if (dir == vec3(0.0f) || !(maxDistance > 0.0f)) return false;
  // The cap also keeps the end point finite when the caller passes an infinite distance.
  const float length = std::min(maxDistance, kRayCap);
  _impl->PrepareQuery();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  RayCallback callback(layerMask, triggers);
  _impl->world.rayTest(from, to, callback);
  // On a miss the caller's hit is left untouched, so it may be read only after a true result.
  if (callback.hitProxy == nullptr) return false;
  if (hit != nullptr) {
    hit->collider = callback.hitProxy->collider;
    // The owner is recorded for triggers and concave colliders too, so a hit on one of these also
    // names its rigidbody.
    BodyProxy* body = callback.hitProxy->body;
    hit->rigidbody = body != nullptr && !body->removed ? body->rigidbody : nullptr;
    // The fraction is a share of the capped length, not of maxDistance: 0.25 of a ray of length 40
    // is a distance of 10.
    hit->distance = callback.m_closestHitFraction * length;
    hit->point = origin + dir * hit->distance;
    hit->normal = SafeNormalize(FromBt(callback.normal));
  }
  return true;
}

size_t PhysicsWorld::OverlapSphere(const vec3& center, float radius,
                                   std::vector<Collider*>& results, uint32_t layerMask,
                                   TriggerQuery triggers) {
  // Cleared before the radius test, so a rejected call does not leave old entries behind.
  results.clear();
  // Zero is allowed and works as a point test through the small minimum radius below; negative and
  // NaN radii give no results.
  if (!(radius >= 0.0f)) return 0;
  Impl& impl = *_impl;
  impl.PrepareQuery();
  // The sphere and its object belong to the world and are reused by each call, so two overlap
  // queries on one world must not run at the same time.
  impl.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt(center));
  impl.queryObject.setWorldTransform(pose);
  // Has to be raised before the callback copies it, or colliders found by the previous query would
  // be taken for duplicates.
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
    return QueryNeeds(proxy, mask, triggers, ignore);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorld) override {
    ColliderProxy* proxy = HitCollider(result.m_hitCollisionObject, result.m_localShapeInfo);
    if (!Accepts(proxy, mask, triggers) || result.m_hitFraction >= m_closestHitFraction) {
      return m_closestHitFraction;
    }
    // The base class knows nothing of proxies, so the collider is noted here; the base call then
    // stores the fraction, point and world normal that SphereCast reads.
    hitProxy = proxy;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
};

}  // namespace

// Works like Raycast with a moving sphere. Both end poses have no rotation, so the sweep is a pure
// translation.
bool PhysicsWorld::SphereCast(const vec3& origin, float radius, const vec3& direction,
                              RaycastHit* hit, float maxDistance, uint32_t layerMask,
                              TriggerQuery triggers, const Rigidbody* ignore) {
  const vec3 dir = SafeNormalize(direction);
  // Unlike OverlapSphere, a radius of zero is refused here.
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
    // This is how far the sphere's centre travels, not the distance to the contact point: a sphere
    // of radius 0.5 sent straight at a wall 10 away reports about 9.5, with the point at about 10.
    hit->distance = callback.m_closestHitFraction * length;
    hit->point = FromBt(callback.m_hitPointWorld);
    hit->normal = SafeNormalize(FromBt(callback.m_hitNormalWorld));
  }
  return true;
}

namespace Physics {

// These free functions forward to the current world; without one they report no hit and leave the
// hit record alone.
bool SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit* hit,
                float maxDistance, uint32_t layerMask, TriggerQuery triggers,
                const Rigidbody* ignore) {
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
  // Cleared here as well, because without a current world the member function that clears it is
  // not reached.
  results.clear();
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr ? world->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

}  // namespace Physics

}  // namespace engine
