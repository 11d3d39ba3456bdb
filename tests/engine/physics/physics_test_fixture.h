#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace test {

// Writes down every contact callback its object gets, for tests to read.
class ContactRecorder : public engine::Component {
 public:
  struct Entry {
    std::string what;   // "begin", "end", "trigger begin", "trigger stay", "trigger end"
    std::string other;  // name of the other collider's object
    float impulse = 0.0f;
  };
  std::vector<Entry> entries;

  int Count(const std::string& what, const std::string& other = "") const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what && (other.empty() || e.other == other);
    return n;
  }
  // Impulse of the first entry of a kind, or -1 when there is none.
  float FirstImpulse(const std::string& what) const {
    for (const Entry& e : entries) {
      if (e.what == what) return e.impulse;
    }
    return -1.0f;
  }

 protected:
  void OnCollisionBegin(const engine::Collision& c) override {
    entries.push_back({"begin", c.otherObject->name(), c.impulse});
  }
  void OnCollisionEnd(const engine::Collision& c) override {
    entries.push_back({"end", c.otherObject->name(), c.impulse});
  }
  void OnTriggerBegin(engine::Collider& other) override {
    entries.push_back({"trigger begin", other.sceneObject().name(), 0.0f});
  }
  void OnTriggerStay(engine::Collider& other) override {
    entries.push_back({"trigger stay", other.sceneObject().name(), 0.0f});
  }
  void OnTriggerEnd(engine::Collider& other) override {
    entries.push_back({"trigger end", other.sceneObject().name(), 0.0f});
  }
};

// An engine with a Bullet world, stepped one physics step (0.02 s) per frame.
class PhysicsTest : public EngineTest {
 protected:
  static constexpr double kStep = 0.02;

  PhysicsTest() : world(engine.AddSystem(std::make_unique<engine::PhysicsWorld>())) {}

  void Steps(int count) {
    for (int i = 0; i < count; ++i) Frame(kStep);
  }

  // A static box, its top face at `top`, 40 x 1 x 40 by default.
  engine::SceneObject& Ground(const std::string& name = "Ground", float top = 0.0f,
                              engine::vec3 size = {40.0f, 1.0f, 40.0f}) {
    engine::SceneObject& ground = Create(name);
    ground.transform().SetPosition({0.0f, top - size.y * 0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize(size);
    return ground;
  }

  // A dynamic body with a unit box collider.
  engine::Rigidbody& BoxBody(const std::string& name, engine::vec3 position, float mass = 1.0f) {
    engine::SceneObject& object = Create(name);
    object.transform().SetPosition(position);
    engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    object.AddComponent<engine::BoxCollider>();
    return body;
  }

  engine::PhysicsWorld& world;
};

}  // namespace test
