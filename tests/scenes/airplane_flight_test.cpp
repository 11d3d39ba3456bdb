#include <gtest/gtest.h>

#include "airplane/aeroplane_controller.h"
#include "engine/physics/physics_world.h"
#include "scenes/airplane_template.h"
#include "scenes/world_art.h"
#include "support/engine_fixture.h"

namespace {

using engine::vec3;

// Drives the flight model the way the pilot input does: one Move per physics step.
class TestPilot : public engine::Component {
 public:
  AeroplaneController* plane = nullptr;
  float roll = 0, pitch = 0, throttle = 1;

 protected:
  void OnPhysicsStep() override {
    if (plane) plane->Move(roll, pitch, 0, throttle, false);
  }
};

class AirplaneFlightTest : public test::EngineTest {
 protected:
  AirplaneFlightTest() {
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::Scene::ConstructionScope scope(engine.scene());
    art::BuildFlightTerrain(engine.scene());
    art::BuildTakeOffPlatform(engine.scene(), kDeck);
    plane = &art::BuildAirplane(engine.scene(), kDeck + vec3(0, 0, -24), engine::quat(1, 0, 0, 0));
    pilot = &Create("Pilot").AddComponent<TestPilot>();
    pilot->plane = plane->GetComponent<AeroplaneController>();
  }
  static constexpr vec3 kDeck{0, 6, 0};
  engine::SceneObject* plane = nullptr;
  TestPilot* pilot = nullptr;
};

TEST_F(AirplaneFlightTest, RestsOnItsWheelsThenTakesOffUnderFullThrottleAndClimbs) {
  pilot->throttle = 0;
  Frames(120);
  const vec3 resting = plane->transform().position();
  EXPECT_NEAR(resting.y, kDeck.y + 1.04f, 0.2f) << "standing on its wheels on the deck";
  EXPECT_LT(glm::length(plane->GetComponent<engine::Rigidbody>()->velocity()), 0.2f);

  pilot->throttle = 1;
  pilot->pitch = -0.4f;  // a little back pressure once it has speed
  Frames(60 * 12);
  const vec3 flying = plane->transform().position();
  EXPECT_GT(flying.z, resting.z + 60.0f) << "it has gone down the runway and beyond";
  EXPECT_GT(flying.y, kDeck.y + 10.0f) << "and climbed away";
  const auto* flight = plane->GetComponent<AeroplaneController>();
  EXPECT_GT(flight->ForwardSpeed(), 10.0f);
  // The cap holds when the flight model's step ends; the simulation step after it adds its forces.
  EXPECT_LE(glm::length(plane->GetComponent<engine::Rigidbody>()->velocity()), flight->MaxSpeed() * 1.05f);
}

}  // namespace
