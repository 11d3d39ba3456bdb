#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;

// Layer masks of queries test bit (1 << layer) of the collider's object.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Include };

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  vec3 point{0.0f};
  vec3 normal{0.0f};
  float distance = 0.0f;
};

// The rigid-body world, on Bullet. Added to the engine as a system; rigid bodies and colliders
// find it through Engine::Current().GetSystem<PhysicsWorld>() when they are enabled, so it must
// be added before the scene's objects are created.
//
// Each physics step (StepPhysics, after the physics-step callbacks) it:
//  1. brings Bullet up to date: colliders and bodies that joined, left or changed shape, and
//     every object whose transform game code moved since the last step;
//  2. applies drag and the wheel motors, and runs exactly one Bullet step of dt;
//  3. writes the new poses of dynamic bodies to their transforms;
//  4. collects the contacts of the step and only then calls the components: collision and
//     trigger begins (with the impulse of the step in which the contact began), trigger stays,
//     then ends.
// A contact is delivered to the components of each collider's object, and to those of its
// body's object; a body's object hears one begin and one end per other collider however many of
// the body's own colliders touch it.
class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine, or nullptr when there is none.
  static PhysicsWorld* Current();

  vec3 gravity() const { return _gravity; }
  void SetGravity(const vec3& gravity);

  // The closest collider hit by the ray from `origin` along `direction` within `maxDistance`.
  // A ray that starts inside a collider does not hit that collider. Triggers are ignored unless
  // asked for. Sees objects where their transforms were at the start of this step or frame phase.
  bool Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit = nullptr,
               float maxDistance = kUnlimited, uint32_t layerMask = kAllLayers,
               TriggerQuery triggers = TriggerQuery::Ignore);

  // The first collider a sphere of `radius` meets when swept from `origin` along `direction`
  // within `maxDistance`; hit->distance is how far its centre travels before touching, hit->point
  // the point of touch. The colliders of `ignore` (the body casting, say) and triggers (unless
  // asked for) are passed through.
  bool SphereCast(const vec3& origin, float radius, const vec3& direction,
                  RaycastHit* hit = nullptr, float maxDistance = kUnlimited,
                  uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore,
                  const Rigidbody* ignore = nullptr);

  // Every collider touching the sphere, each once, appended to `results` (which is cleared
  // first). Triggers are included unless asked otherwise. Returns the number found.
  size_t OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& results,
                       uint32_t layerMask = kAllLayers,
                       TriggerQuery triggers = TriggerQuery::Include);

  void StepPhysics(float dt) override;
  // Interpolating bodies (Rigidbody::interpolation) are moved to their drawn poses for the
  // frame's drawing, and put back exactly afterwards.
  void BeforeRender() override;
  void AfterRender() override;

  // Brings Bullet up to date with the scene (step 1 above); steps and queries call it.
  void SyncFromScene();

  // The Bullet world underneath, for measurements and debugging only.
  btDiscreteDynamicsWorld& bulletWorld();

  struct Impl;

 private:
  friend class Rigidbody;
  friend class Collider;

  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodyChanged(Rigidbody& body);
  // The body's transform was set by its owner: Bullet takes the new pose at once.
  void TeleportBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);

  vec3 _gravity{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> _impl;
};

// Queries on the running engine's world; without a world nothing is hit.
namespace Physics {
bool Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit = nullptr,
             float maxDistance = kUnlimited, uint32_t layerMask = kAllLayers,
             TriggerQuery triggers = TriggerQuery::Ignore);
bool SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit* hit = nullptr,
                float maxDistance = kUnlimited, uint32_t layerMask = kAllLayers,
                TriggerQuery triggers = TriggerQuery::Ignore, const Rigidbody* ignore = nullptr);
size_t OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& results,
                     uint32_t layerMask = kAllLayers,
                     TriggerQuery triggers = TriggerQuery::Include);
}  // namespace Physics

}  // namespace engine
