/*
 * Makes flock members: picks a point around the controller, blends a random turn into its rotation
 * and links the copy to this controller.
 */
#include "population/boid_master.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "population/boid_unit.h"

namespace {

using engine::quat;
using engine::Random;
using engine::vec3;

// A point drawn uniformly from the ball of radius 1 (rejection from the enclosing cube).
vec3 RandomInsideUnitSphere() {
  for (;;) {
    const vec3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                 Random::Range(-1.0f, 1.0f)};
    // A corner point such as (0.9, 0.9, 0) has squared length 1.62 and is drawn again; about half
    // the draws pass.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

// A rotation drawn uniformly from all rotations (Shoemake's method).
quat RandomRotation() {
  const float u1 = Random::Value();
  const float u2 = Random::Value() * 2.0f * engine::kPi;
  const float u3 = Random::Value() * 2.0f * engine::kPi;
  // The squares of a and b add up to 1, so the quaternion already has unit length and normalize
  // only removes rounding.
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  return glm::normalize(
      quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace

engine::SceneObject* BoidMaster::Spawn() {
  return Spawn(transform().position() + RandomInsideUnitSphere() * spawnRadius);
}

engine::SceneObject* BoidMaster::Spawn(const vec3& position) {
  // With a random rotation 120 degrees away, the member turns 30.
  const quat rotation = engine::Slerp(transform().rotation(), RandomRotation(), 0.25f);
  engine::SceneObject* member = engine::Spawn(boidPrefab, position, rotation);
  if (member == nullptr) return nullptr;
  if (BoidUnit* unit = member->GetComponent<BoidUnit>()) unit->master = this;
  if (engine::Transform* parent = transform().parent()) member->transform().SetParent(parent, true);
  return member;
}
