// Contacts: which pairs Bullet looks at, stamping each contact point with its colliders, the step's
// contacts collected as data and compared with the last step's, and only then delivered to the
// components.
#include <algorithm>

#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Orders pairs by the first uid, then the second: (1, 9) comes before (2, 3). CollectCandidates
// sorts with it and DiffContacts relies on the same order to walk two lists side by side.
bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) {
  return a0 != a1 ? a0 < a1 : b0 < b1;
}

// Velocity of the collider's body at a world point, spin included; a collider without a live body
// counts as standing still. Bullet expects the point relative to the centre of mass, hence the
// subtraction.
vec3 VelocityAt(const ColliderProxy* proxy, const btVector3& point) {
  if (proxy->body == nullptr || proxy->body->removed) return vec3(0.0f);
  const btRigidBody& body = *proxy->body->body;
  return FromBt(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

// What the pair filter needs to know of one collision object. `owner` stays null for a static
// collider, and `dynamic` is set only for the object of a non-kinematic body.
struct FilterInfo {
  const BodyProxy* owner = nullptr;
  bool trigger = false;
  bool dynamic = false;
};

// The user index tells which proxy type the user pointer holds, so it must be checked before the
// cast.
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

}  // namespace

// Climbs from the shape Bullet tested towards its parents until one carries a proxy; a mesh
// triangle or other inner shape without a user pointer thus resolves to the collider around it.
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
  // Slot and generation are stored instead of a pointer, because a contact point can outlive its
  // collider. ProxyFromStamp compares the generation, so a reused slot isn't mistaken for the old
  // collider; -1 marks a side without a proxy.
  cp.m_index0 = a ? a->slot : -1;
  cp.m_partId0 = a ? a->generation : -1;
  cp.m_index1 = b ? b->slot : -1;
  cp.m_partId1 = b ? b->generation : -1;
  // The component of a removed proxy isn't read; the default surface values stand in for it.
  const bool liveA = a != nullptr && !a->removed;
  const bool liveB = b != nullptr && !b->removed;
  const float fa = liveA ? a->collider->friction() : 0.5f;
  const float fb = liveB ? b->collider->friction() : 0.5f;
  const float ra = liveA ? a->collider->bounciness() : 0.0f;
  const float rb = liveB ? b->collider->bounciness() : 0.0f;
  // A wheel rolls: its own small friction stands for the whole contact.
  const bool wheelA = liveA && a->collider->shapeType() == ColliderShape::Wheel;
  const bool wheelB = liveB && b->collider->shapeType() == ColliderShape::Wheel;
  // Frictions of 0.2 and 0.8 give 0.5, but if the 0.2 side is a wheel, 0.2. Between two wheels the
  // first side's friction counts.
  cp.m_combinedFriction = wheelA ? fa : wheelB ? fb : 0.5f * (fa + fb);
  cp.m_combinedRestitution = std::max(ra, rb);
  return true;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const FilterInfo a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const FilterInfo b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  // Two static colliders both have a null owner, which must not count as the same body; they get
  // past this line and fail the last test.
  if (a.owner != nullptr && a.owner == b.owner) return false;
  // Trigger pairs are settled here, so a kinematic body is enough for them, while solid pairs need
  // a dynamic one.
  if (a.trigger || b.trigger) return a.owner != nullptr || b.owner != nullptr;
  return a.dynamic || b.dynamic;
}

// Turns a stamp back into its collider. If the slot is out of range, empty or of another
// generation, the collision object itself decides: a lone collider's object names its proxy, and a
// body falls back to its first child, or null if it has none.
ColliderProxy* PhysicsWorld::Impl::ProxyFromStamp(int slot, int generation,
                                                  const btCollisionObject* object) {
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

// Reduces Bullet's manifolds to one sorted entry per collider pair. A manifold is attributed as a
// whole to the colliders stamped on its first point.
void PhysicsWorld::Impl::CollectCandidates() {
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
    // The lower uid always becomes side a, so a pair has the same key in every step, whichever
    // body Bullet lists first.
    const bool swap = p1->uid < p0->uid;
    c.a = swap ? p1 : p0;
    c.b = swap ? p0 : p1;
    c.uidA = c.a->uid;
    c.uidB = c.b->uid;
    const float towardsA = swap ? -1.0f : 1.0f;  // Bullet's normal points from body1 to body0
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet also keeps points that are still a small gap apart; those count as touching only if
      // they carried an impulse.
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
  // Compacts in place: after the sort, equal pairs are neighbours, and `out` never runs ahead of
  // `i`. Merged entries add up their impulses and keep the first one's point and normal.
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

ContactRecord PhysicsWorld::Impl::NewRecord(const Candidate& c) {
  ContactRecord r;
  r.uidA = c.uidA;
  r.uidB = c.uidB;
  r.a = c.a;
  r.b = c.b;
  r.bodyA = c.a->body;
  r.bodyB = c.b->body;
  r.trigger = c.a->placedAsTrigger || c.b->placedAsTrigger;
  r.isNew = true;
  // The length of the summed vector, not the sum of lengths: a total of (3, 0, 4) gives 5, and
  // opposed impulses cancel.
  r.impulse = c.impulse.length();
  r.point = FromBt(c.point);
  r.normal = FromBt(c.normal);
  r.relativeVelocity = VelocityAt(c.a, c.point) - VelocityAt(c.b, c.point);
  return r;
}

// Merges last step's contacts with the candidates, both in key order. With old pairs (1,2), (3,4)
// and candidates (1,2), (5,6), the first is carried on, (3,4) goes to `ended`, and (5,6) starts if
// it touches. The result comes out in key order too, ready for the next step.
void PhysicsWorld::Impl::DiffContacts() {
  nextContacts.clear();
  ended.clear();
  size_t i = 0;  // old
  size_t j = 0;  // candidates
  while (i < contacts.size() || j < candidates.size()) {
    // EndContactsOf has already dealt with this record, so it must not end a second time. A
    // candidate with the same key is then treated as new.
    if (i < contacts.size() && contacts[i].ended) {
      ++i;
      continue;
    }
    const bool haveOld = i < contacts.size();
    const bool haveNew = j < candidates.size();
    if (haveOld && haveNew && contacts[i].uidA == candidates[j].uidA &&
        contacts[i].uidB == candidates[j].uidB) {
      // A running contact isn't tested for touching again: it lasts as long as its manifold has
      // points, which avoids flicker at tiny gaps. Impulse, point and normal remain those of its
      // start.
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

// Counts how many colliders of one body are in contact with the same other collider and returns
// the new count. With two boxes of a body landing on one floor, the counts 1 and 2 make only the
// first a begin for the body; on leaving, 1 and 0 make only the last an end.
int PhysicsWorld::Impl::CountOnBody(BodyProxy& body, uint64_t otherUid, int delta) {
  for (auto it = body.contacts.begin(); it != body.contacts.end(); ++it) {
    if (it->otherUid != otherUid) continue;
    it->count += delta;
    // Copied first, because the erase invalidates `it`.
    const int count = it->count;
    if (count <= 0) body.contacts.erase(it);
    return count;
  }
  if (delta <= 0) return 0;
  body.contacts.push_back({otherUid, delta, 0});
  return delta;
}

// Remembers the step of the last stay, so a body with several colliders in the same trigger hears
// of it once per step.
bool PhysicsWorld::Impl::StayOnBody(BodyProxy& body, uint64_t otherUid, uint64_t step) {
  for (BodyContact& entry : body.contacts) {
    if (entry.otherUid != otherUid) continue;
    if (entry.stayStep == step) return false;
    entry.stayStep = step;
    return true;
  }
  return false;
}

void PhysicsWorld::Impl::Send(Phase phase, bool trigger, SceneObject& target,
                              const Collision& collision) {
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

// Tells one side of a contact, at up to two objects: the collider's own object hears of each
// collider pair, the body's object once per other collider. Normal and relative velocity are
// stored as seen from side a, so side b gets them negated.
void PhysicsWorld::Impl::DeliverSide(Phase phase, const ContactRecord& r, bool sideA) {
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
  // When collider and body share an object, only the counted body path below reports, or the
  // object would hear the same contact twice.
  if (&own != bodyObject) Send(phase, r.trigger, own, collision);
  if (bodyObject == nullptr) return;
  bool send = false;
  if (phase == Phase::Begin) send = CountOnBody(*selfBody, other->uid, +1) == 1;
  if (phase == Phase::End) send = CountOnBody(*selfBody, other->uid, -1) == 0;
  if (phase == Phase::Stay) send = StayOnBody(*selfBody, other->uid, stepCount);
  if (send) Send(phase, r.trigger, *bodyObject, collision);
}

void PhysicsWorld::Impl::Deliver(Phase phase, const ContactRecord& r) {
  const int solid = r.trigger ? 0 : 1;
  if (phase == Phase::Begin) {
    // The counters of both sides change before any callback runs, so a handler already sees the
    // new counts.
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

// Delivers begins first, then trigger stays, then ends. The loops go by index and skip records
// that EndContactsOf marks as ended during a callback.
void PhysicsWorld::Impl::DeliverStep() {
  delivering = true;
  for (size_t i = 0; i < contacts.size(); ++i) {
    ContactRecord& r = contacts[i];
    if (!r.isNew || r.ended) continue;
    // Set before the callbacks: should one of them lead to EndContactsOf, the record already
    // counts as begun and gets its end.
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

// Ends a collider's contacts at once. Records are marked and not erased, so the indices of a
// DeliverStep in progress stay valid; DiffContacts drops them later.
void PhysicsWorld::Impl::EndContactsOf(const ColliderProxy* proxy) {
  for (size_t i = 0; i < contacts.size(); ++i) {
    ContactRecord& r = contacts[i];
    if (r.ended || (r.a != proxy && r.b != proxy)) continue;
    // Marked before delivering, so a nested call from a callback passes over this record.
    r.ended = true;
    // Nobody was told of a begin, so no end is sent and no counter is lowered.
    if (!r.begun) continue;
    const ContactRecord copy = r;
    // Restores the earlier flag instead of clearing it, as this can run inside DeliverStep, which
    // is still delivering afterwards.
    const bool wasDelivering = delivering;
    delivering = true;
    Deliver(Phase::End, copy);
    delivering = wasDelivering;
  }
}

}  // namespace engine
