#include "population/boid_unit.h"

#include <cmath>

#include "engine/core/noise.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

using engine::quat;
using engine::vec3;

void BoidUnit::OnFrame() {
  BoidMaster* m = master.get();
  if (m == nullptr) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform& self = transform();
  const vec3 p = self.position();
  const quat q = self.rotation();
  // While time stands still (the pause card, the failure screen) the flock holds its place: no
  // neighbours to look up and no turn, which would otherwise move each bird by rounding errors
  // every frame. The speed's random draw is still taken, one a frame as when flying, so that the
  // shared generator's later draws stay the same.
  if (dt <= 0.0f) {
    engine::Random::Value();
    return;
  }

  // The controller's heading and position count in alignment and cohesion as one more member.
  vec3 separation{0.0f};
  vec3 alignment = m->transform().forward();
  vec3 cohesion = m->transform().position();

  engine::Physics::OverlapSphere(p, m->neighborDistance, _found, m->searchLayer);
  for (engine::Collider* collider : _found) {
    if (&collider->sceneObject() == &sceneObject()) continue;
    const engine::Transform& t = collider->transform();
    const vec3 d = p - t.position();
    const float l = glm::length(d);
    // A neighbour at exactly this member's position gives no direction to be pushed in.
    if (l > 0.0f) separation += d * (engine::Clamp01(1.0f - l / m->neighborDistance) / l);
    alignment += t.forward();
    cohesion += t.position();
  }
  // With no collider found (the member's own is not on the searched layers) only the controller
  // counts, as for a lone member that finds itself.
  const float n = _found.empty() ? 1.0f : static_cast<float>(_found.size());
  const vec3 desired = separation + alignment / n + engine::SafeNormalize(cohesion / n - p);

  // A desired direction of zero length keeps the current heading.
  const vec3 direction = engine::SafeNormalize(desired);
  if (direction != vec3(0.0f)) {
    const quat target = glm::rotation(engine::kForward, direction);
    if (glm::dot(target, q) <= 0.999999f) {
      self.SetRotation(engine::Slerp(target, q, std::exp(-m->rotationCoefficient * dt)));
    }
  }

  const float noise =
      engine::PerlinNoise(engine::Time::gameTime(), engine::Random::Value() * 10.0f);
  const float v = m->speed * ((noise * 2.0f - 1.0f) * m->speedVariation + 1.0f);
  self.SetPosition(p + self.forward() * v * dt);
}
