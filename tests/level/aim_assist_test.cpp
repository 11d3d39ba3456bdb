// The aim assist: a needed pickup in the cone ahead pulls the nose onto it and is easier to touch;
// switched off, the plane flies exactly as it does without the assist at all.
#include "level/aim_assist.h"

#include <gtest/gtest.h>

#include <vector>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "airplane/steering_prefs.h"
#include "engine/input/virtual_input.h"
#include "engine/services/settings_store.h"
#include "first_gold_fixture.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"

namespace {

using namespace engine;

class AimAssistTest : public test::FirstGoldTest {
 protected:
  // A weightless plane flying north at 50 high, its pilot input on with the stick centred.
  AeroplaneController& Plane(bool withAssist) {
    SceneObject& object = Create("Airplane");
    object.transform().SetPosition({0.0f, 50.0f, 0.0f});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(0.12f);
    body.SetAngularDrag(0.25f);
    object.AddComponent<BoxCollider>();
    // Tuned as the game's plane is, without its weight and lift.
    auto& plane = object.AddComponent<AeroplaneController>();
    plane.m_MaxEnginePower = 22.0f;
    plane.m_Lift = 0.0f;
    plane.m_RollEffect = 1.1f;
    plane.m_BankedTurnEffect = 0.6f;
    plane.m_AerodynamicEffect = 0.04f;
    plane.m_MaxSpeed = 24.0f;
    object.AddComponent<AirplaneUserControl>();
    if (withAssist) assist = &object.AddComponent<AimAssist>();
    Frame(0.0);
    body.SetVelocity({0.0f, 0.0f, 20.0f});
    return plane;
  }
  PickupSphere& Pickup(vec3 at, int kind = 0) {
    SceneObject& object = Create("Pickup");
    object.transform().SetPosition(at);
    auto& trigger = object.AddComponent<SphereCollider>();
    trigger.SetRadius(0.6f);
    trigger.SetTrigger(true);
    auto& pickup = object.AddComponent<PickupSphere>();
    pickup.PickupIndex = kind;
    return pickup;
  }
  // Where the plane is after `steps`, each step's position.
  std::vector<vec3> Fly(AeroplaneController& plane, int steps) {
    std::vector<vec3> track;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      track.push_back(plane.transform().position());
    }
    return track;
  }

  AimAssist* assist = nullptr;
};

TEST_F(AimAssistTest, SwitchedOffThePlaneFliesAsWithoutIt) {
  SteeringPrefs::SetAimAssist(false);
  Pickup({12.0f, 56.0f, 120.0f});
  const std::vector<vec3> without = Fly(Plane(false), 150);
  engine.scene().DestroyAll();
  Frame(0.0);

  PickupSphere& pickup = Pickup({12.0f, 56.0f, 120.0f});
  const std::vector<vec3> with = Fly(Plane(true), 150);
  EXPECT_EQ(with, without);
  EXPECT_FLOAT_EQ(pickup.GetComponent<SphereCollider>()->radius(), 0.6f);
}

TEST_F(AimAssistTest, ANeededPickupAheadIsTargetedAndItsVolumeGrows) {
  ASSERT_TRUE(SteeringPrefs::AimAssist());  // on by default
  PickupSphere& pickup = Pickup({12.0f, 56.0f, 120.0f});
  AeroplaneController& plane = Plane(true);
  Steps(1);
  EXPECT_EQ(assist->Target(plane.transform().position(), plane.transform().forward()), &pickup);
  EXPECT_GT(plane.GetComponent<AirplaneUserControl>()->assistNudge.x, 0.0f);  // bank right
  EXPECT_LT(plane.GetComponent<AirplaneUserControl>()->assistNudge.y, 0.0f);  // nose up
  EXPECT_FLOAT_EQ(pickup.GetComponent<SphereCollider>()->radius(), assist->assistedCollectRadius);

  SteeringPrefs::SetAimAssist(false);
  Steps(1);
  EXPECT_EQ(plane.GetComponent<AirplaneUserControl>()->assistNudge, vec2(0.0f));
  EXPECT_FLOAT_EQ(pickup.GetComponent<SphereCollider>()->radius(), assist->collectRadius);
}

// Nothing is helped towards that the level does not need, that lies outside the cone or beyond
// the range.
TEST_F(AimAssistTest, OnlyNeededPickupsInTheConeAndRangeCount) {
  Pickup({0.0f, 50.0f, 60.0f}, 1);  // kind 1: no quota
  Pickup({60.0f, 50.0f, 40.0f});    // far off the nose
  Pickup({0.0f, 50.0f, -60.0f});    // behind
  Pickup({0.0f, 50.0f, 400.0f});    // out of range
  AeroplaneController& plane = Plane(true);
  Steps(1);
  EXPECT_EQ(assist->Target(plane.transform().position(), plane.transform().forward()), nullptr);
  EXPECT_EQ(plane.GetComponent<AirplaneUserControl>()->assistNudge, vec2(0.0f));
}

}  // namespace
