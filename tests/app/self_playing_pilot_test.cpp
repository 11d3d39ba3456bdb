#include "app/self_playing_pilot.h"

#include <gtest/gtest.h>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "airplane/steering_prefs.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "scenes/airplane_template.h"
#include "scenes/world_art.h"
#include "support/engine_fixture.h"
#include "world/terrain.h"

namespace {

using engine::vec2;
using engine::vec3;

TEST(SelfPlayingPilotSteering, BanksTowardsTheTargetAndClimbsOffTheGround) {
  const vec3 here{0, 50, 0};
  const vec3 north{0, 0, 1};
  // Target ahead and to the right: bank right (positive roll); to the left: negative.
  EXPECT_GT(SelfPlayingPilot::SteerTowards(here, north, {50, 50, 50}, 50).x, 0.1f);
  EXPECT_LT(SelfPlayingPilot::SteerTowards(here, north, {-50, 50, 50}, 50).x, -0.1f);
  EXPECT_NEAR(SelfPlayingPilot::SteerTowards(here, north, {0, 50, 80}, 50).x, 0.0f, 1e-4f);
  // Behind: a firm but limited bank, about 50 degrees whatever the player's sensitivity.
  const float bank = std::abs(SelfPlayingPilot::SteerTowards(here, north, {1, 50, -80}, 50).x) *
                     SteeringPrefs::StickScale() * 80.0f;
  EXPECT_NEAR(bank, 50.0f, 1.0f);
  // Above: nose up (negative pitch); below: nose down; near the ground: up whatever the target.
  EXPECT_LT(SelfPlayingPilot::SteerTowards(here, north, {0, 90, 60}, 50).y, 0.0f);
  EXPECT_GT(SelfPlayingPilot::SteerTowards(here, north, {0, 10, 60}, 50).y, 0.0f);
  EXPECT_LT(SelfPlayingPilot::SteerTowards(here, north, {0, 10, 60}, 4).y, 0.0f);
}

class SelfPlayingPilotTest : public test::EngineTest {
 protected:
  SelfPlayingPilotTest() { engine.AddSystem(std::make_unique<engine::PhysicsWorld>()); }
  void TearDown() override {
    EngineTest::TearDown();
    engine::VirtualInput::Reset();
  }
};

TEST_F(SelfPlayingPilotTest, PressesOnlyVisibleInteractableButtons) {
  int clicks = 0;
  auto& shown = Create("PlayButton").AddComponent<engine::Button>();
  shown.interactable = false;
  shown.onClick.AddListener([&] { ++clicks; });
  EXPECT_FALSE(SelfPlayingPilot::PressButton("PlayButton"));
  shown.interactable = true;
  EXPECT_TRUE(SelfPlayingPilot::PressButton("PlayButton"));
  shown.sceneObject().SetActive(false);
  EXPECT_FALSE(SelfPlayingPilot::PressButton("PlayButton"));
  // Three attempts, one click: a refused press must not reach the listeners.
  EXPECT_EQ(clicks, 1);
}

TEST_F(SelfPlayingPilotTest, FliesThePlaneThroughThePilotInputTowardsAPickupHeight) {
  engine::SceneObject* plane = nullptr;
  {
    engine::Scene::ConstructionScope scope(engine.scene());
    art::BuildFlightTerrain(engine.scene());
    const vec3 deck{0, world::FlightTerrainHeight(0, -120) + 1.6f, -120};
    art::BuildTakeOffPlatform(engine.scene(), deck);
    plane = &art::BuildAirplane(engine.scene(), deck + vec3(0, 0, -24), engine::quat(1, 0, 0, 0));
    plane->AddComponent<AirplaneUserControl>();
    Create("Autopilot").AddComponent<SelfPlayingPilot>();
  }
  Frames(60 * 25);
  // With nothing to collect it heads for the middle of the level at a safe height.
  const vec3 p = plane->transform().position();
  EXPECT_GT(p.y, 30.0f) << "it took off and climbed";
  EXPECT_LT(glm::length(vec2(p.x, p.z)), 150.0f) << "it stays around the middle";
  EXPECT_GT(plane->GetComponent<AeroplaneController>()->ForwardSpeed(), 10.0f);
}

}  // namespace
