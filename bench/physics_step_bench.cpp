// Cost of one physics step of a scene the size of a flight level, beside the bare Bullet step of
// the very same world. The scene: the airplane flown by its flight model, a height-field terrain,
// 100 static obstacles, 40 trigger pickups, and 50 small bodies resting on the
// ground, each asking for a sphere overlap every step (as the flock members do).
//
//  - BM_FlightLevelFrame: a whole engine frame with one physics step: the physics-step callbacks
//    (the flight model, 50 overlap queries), the layer's step, contacts. What the game pays.
//  - BM_LayerStep: the layer's step alone (scene sync, drag, one Bullet step, write-back,
//    contact collection and delivery).
//  - BM_BareBulletStep: what a game written on bare Bullet does for the same world each step: the
//    same drag on every moving body, stepSimulation, the moved poses copied out, and the step's
//    contact pairs gathered from the manifolds and compared with the last step's (begins, ends).
// BM_LayerStep / BM_BareBulletStep is the layer's own overhead.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "airplane/aeroplane_controller.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace {

using namespace engine;

constexpr int kTerrainSamples = 129;
constexpr float kTerrainSpacing = 8.0f;  // about a kilometre across
constexpr float kStep = 0.02f;

float TerrainHeight(int i, int j) {
  return 6.0f * std::sin(static_cast<float>(i) * 0.15f) * std::cos(static_cast<float>(j) * 0.11f);
}

class Pilot : public Component {
 protected:
  void OnPhysicsStep() override {
    GetComponent<AeroplaneController>()->Move(0.1f, -0.05f, 0.0f, 1.0f, false);
  }
};

class Neighbourhood : public Component {
 public:
  size_t found = 0;

 protected:
  void OnPhysicsStep() override {
    found = Physics::OverlapSphere(transform().position(), 6.0f, _results, 1u << 5);
  }

 private:
  std::vector<Collider*> _results;
};

struct FlightLevel {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());

  FlightLevel() {
    Random::Seed(7);
    Scene& scene = engine.scene();
    const float extent = static_cast<float>(kTerrainSamples - 1) * kTerrainSpacing;
    const float half = extent * 0.5f;

    SceneObject& terrain = scene.CreateObject("Terrain");
    terrain.transform().SetPosition({-half, 0.0f, -half});
    std::vector<float> heights;
    for (int j = 0; j < kTerrainSamples; ++j) {
      for (int i = 0; i < kTerrainSamples; ++i) heights.push_back(TerrainHeight(i, j));
    }
    terrain.AddComponent<HeightFieldCollider>().SetHeights(
        kTerrainSamples, kTerrainSamples, std::move(heights), {kTerrainSpacing, kTerrainSpacing});

    for (int i = 0; i < 100; ++i) {
      SceneObject& obstacle = scene.CreateObject("Obstacle");
      obstacle.transform().SetPosition(
          {Random::Range(-half, half), 10.0f, Random::Range(-half, half)});
      obstacle.AddComponent<BoxCollider>().SetSize({6.0f, 20.0f, 6.0f});
    }
    for (int i = 0; i < 40; ++i) {
      SceneObject& pickup = scene.CreateObject("Pickup");
      pickup.transform().SetPosition(
          {Random::Range(-100.0f, 100.0f), 50.0f, Random::Range(0.0f, 400.0f)});
      auto& sphere = pickup.AddComponent<SphereCollider>();
      sphere.SetRadius(2.0f);
      sphere.SetTrigger(true);
    }
    for (int i = 0; i < 50; ++i) {
      SceneObject& member = scene.CreateObject("Member");
      member.SetLayer(5);
      member.transform().SetPosition(
          {Random::Range(-40.0f, 40.0f), 12.0f, Random::Range(-40.0f, 40.0f)});
      member.AddComponent<Rigidbody>().SetMass(0.2f);
      member.AddComponent<SphereCollider>().SetRadius(0.3f);
      member.AddComponent<Neighbourhood>();
    }

    SceneObject& airplane = scene.CreateObject("Airplane");
    airplane.SetTag("Player");
    airplane.transform().SetPosition({0.0f, 50.0f, -50.0f});
    auto& body = airplane.AddComponent<Rigidbody>();
    body.SetDrag(0.1f);
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    airplane.AddComponent<BoxCollider>().SetSize({1.0f, 0.6f, 3.0f});
    SceneObject& wings = scene.CreateObject("Wings", &airplane.transform());
    wings.AddComponent<BoxCollider>().SetSize({6.0f, 0.1f, 1.0f});
    SceneObject& gear = scene.CreateObject("Gear", &airplane.transform());
    gear.transform().SetLocalPosition({0.0f, -0.5f, 0.5f});
    gear.AddComponent<WheelCollider>().SetRadius(0.2f);
    auto& plane = airplane.AddComponent<AeroplaneController>();
    plane.m_Lift = 0.1f;
    airplane.AddComponent<Pilot>();

    engine.RunFrames(100, kStep);  // settle: bodies come to rest, caches warm up
  }

  // Without its pilot the airplane drops onto the terrain; its wheel motor would then drive it
  // across the triangles in the layer's steps only. Off, both worlds evolve alike.
  void StopWheelMotor() {
    for (WheelCollider* wheel : engine.scene().FindAll<WheelCollider>()) wheel->motorTorque = 0.0f;
  }
};

// The bare game's side of each step, over the Bullet world of a FlightLevel.
class BareStep {
 public:
  explicit BareStep(FlightLevel& level) : _world(level.world.bulletWorld()) {
    // Each moving body with the drag of the Rigidbody it stands for (matched by position once).
    const std::vector<Rigidbody*> rigidbodies = level.engine.scene().FindAll<Rigidbody>();
    const btAlignedObjectArray<btRigidBody*>& moving = _world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
      btRigidBody* body = moving[i];
      const btVector3& origin = body->getWorldTransform().getOrigin();
      const Rigidbody* nearest = nullptr;
      float best = std::numeric_limits<float>::max();
      for (const Rigidbody* rb : rigidbodies) {
        const vec3 p = rb->transform().position();
        const float d = (btVector3(p.x, p.y, p.z) - origin).length2();
        if (d < best) {
          best = d;
          nearest = rb;
        }
      }
      if (nearest != nullptr && !nearest->isKinematic())
        _bodies.push_back({body, nearest->drag(), nearest->angularDrag()});
    }
    _poses.resize(_bodies.size());
  }

  void operator()(float dt) {
    for (const Body& b : _bodies) {
      if (b.drag > 0.0f)
        b.body->setLinearVelocity(b.body->getLinearVelocity() / (1.0f + b.drag * dt));
      if (b.angularDrag > 0.0f)
        b.body->setAngularVelocity(b.body->getAngularVelocity() / (1.0f + b.angularDrag * dt));
    }
    _world.stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < _bodies.size(); ++i) {
      const btTransform& pose = _bodies[i].body->getWorldTransform();
      _poses[i] = {FromBullet(pose.getOrigin()),
                   quat(pose.getRotation().w(), pose.getRotation().x(), pose.getRotation().y(),
                        pose.getRotation().z())};
    }
    GatherContacts();
    benchmark::DoNotOptimize(_poses.data());
    benchmark::DoNotOptimize(_begun.data());
    benchmark::DoNotOptimize(_ended.data());
  }

 private:
  struct Body {
    btRigidBody* body;
    float drag;
    float angularDrag;
  };
  struct Pair {
    const btCollisionObject* a;
    const btCollisionObject* b;
    vec3 impulse;
    vec3 point;
    bool touching;
    bool operator<(const Pair& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
  };

  static vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

  void GatherContacts() {
    _pairs.clear();
    btDispatcher& dispatcher = *_world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      Pair pair{m->getBody0(), m->getBody1(), vec3(0.0f), vec3(0.0f), false};
      const float towardsA = pair.b < pair.a ? -1.0f : 1.0f;
      if (pair.b < pair.a) std::swap(pair.a, pair.b);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() <= 0.0f || pt.m_appliedImpulse > 0.0f) pair.touching = true;
        pair.impulse += FromBullet(pt.m_normalWorldOnB) * (pt.m_appliedImpulse * towardsA);
      }
      pair.point = FromBullet(m->getContactPoint(0).m_positionWorldOnB);
      if (pair.touching) _pairs.push_back(pair);
    }
    std::sort(_pairs.begin(), _pairs.end());
    _begun.clear();
    _ended.clear();
    std::set_difference(_pairs.begin(), _pairs.end(), _previous.begin(), _previous.end(),
                        std::back_inserter(_begun));
    std::set_difference(_previous.begin(), _previous.end(), _pairs.begin(), _pairs.end(),
                        std::back_inserter(_ended));
    _previous.swap(_pairs);
  }

  btDiscreteDynamicsWorld& _world;
  std::vector<Body> _bodies;
  std::vector<std::pair<vec3, quat>> _poses;
  std::vector<Pair> _pairs, _previous, _begun, _ended;
};

void BM_FlightLevelFrame(benchmark::State& state) {
  FlightLevel level;
  for (auto _ : state) level.engine.Frame(kStep);
}
BENCHMARK(BM_FlightLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_LayerStep(benchmark::State& state) {
  FlightLevel level;
  level.StopWheelMotor();
  for (auto _ : state) level.world.StepPhysics(kStep);
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  FlightLevel level;
  level.StopWheelMotor();
  BareStep step(level);
  for (auto _ : state) step(kStep);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
