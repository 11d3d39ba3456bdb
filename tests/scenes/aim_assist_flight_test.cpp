// The aim assist on the game's own plane: flying straight at a pickup a little off the nose, the
// assisted plane goes through it where the unassisted one passes it by.
#include <gtest/gtest.h>

#include <algorithm>

#include "airplane/airplane_user_control.h"
#include "airplane/steering_prefs.h"
#include "engine/core/scene.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "level/aim_assist.h"
#include "population/pickup_sphere.h"
#include "scenes/airplane_template.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class AimAssistFlightTest : public test::EngineTest {
 protected:
  AimAssistFlightTest() {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    SettingsStore::SetCurrent(&store);
    VirtualInput::Reset();
    GameModel::NeededPickups = {1, 0, 0};
    GameModel::CurrentPickups = {0, 0, 0};
  }
  ~AimAssistFlightTest() override {
    engine.scene().DestroyAll();
    VirtualInput::Reset();
    SettingsStore::SetCurrent(nullptr);
  }

  // The closest the plane comes to a pickup `offset` from where it is once the pilot input's soft
  // start is over, flying level at cruise with the stick centred.
  float ClosestPass(vec3 offset) {
    SceneObject& plane = art::BuildAirplane(engine.scene(), {0, 300, 0}, quat(1, 0, 0, 0));
    plane.AddComponent<AirplaneUserControl>();
    plane.AddComponent<AimAssist>();
    Frame();
    plane.GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
    Frames(200);  // the soft start
    const vec3 goal = plane.transform().position() + offset;
    SceneObject& pickup = Create("Pickup");
    pickup.transform().SetPosition(goal);
    pickup.AddComponent<SphereCollider>().SetTrigger(true);
    pickup.AddComponent<PickupSphere>();
    float closest = 1e9f;
    for (int frame = 0; frame < 600; ++frame) {
      Frame();
      closest = std::min(closest, glm::distance(plane.transform().position(), goal));
    }
    engine.scene().DestroyAll();
    Frame();
    return closest;
  }

  SettingsStore store{":memory:"};
};

TEST_F(AimAssistFlightTest, TheAssistedPlaneFliesThroughAPickupTheOtherPassesBy) {
  const vec3 offsets[] = {{14, 5, 110}, {-12, -4, 100}, {6, 10, 120}};
  for (const vec3& offset : offsets) {
    SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y);
    SteeringPrefs::SetAimAssist(false);
    const float unassisted = ClosestPass(offset);
    SteeringPrefs::SetAimAssist(true);
    const float assisted = ClosestPass(offset);
    EXPECT_GT(unassisted, 6.0f);
    EXPECT_LT(assisted, 3.0f);
  }
}

}  // namespace
