#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_test_fixture.h"

namespace {

using namespace engine;

class WheelColliderTest : public test::PhysicsTest {
 protected:
  // A body on three wheels of radius 0.25, resting on the ground.
  Rigidbody& Cart(float motorTorque) {
    SceneObject& cart = Create("Cart");
    cart.transform().SetPosition({0.0f, 0.3f, 0.0f});
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    for (vec3 at : {vec3(-0.5f, 0.0f, -0.5f), vec3(0.5f, 0.0f, -0.5f), vec3(0.0f, 0.0f, 0.7f)}) {
      SceneObject& wheel = Create("Wheel", &cart.transform());
      wheel.transform().SetLocalPosition(at);
      auto& collider = wheel.AddComponent<WheelCollider>();
      collider.SetRadius(0.25f);
      collider.motorTorque = motorTorque;
    }
    return body;
  }
};

TEST_F(WheelColliderTest, MotorTorqueDrivesTheBodyAlongTheWheelsWhileOnTheGround) {
  Ground();
  Rigidbody& idle = Cart(0.0f);
  Steps(50);
  EXPECT_NEAR(idle.transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(idle.transform().position().z, 0.0f, 1e-3f);

  idle.sceneObject().SetActive(false);
  // 0.8 force units per wheel, 2.4 in all, on a mass of 1, against a rolling friction of 0.2.
  Rigidbody& driven = Cart(0.2f);
  Steps(50);
  EXPECT_NEAR(driven.velocity().z, 2.2f * 0.95f, 0.3f);
  EXPECT_NEAR(driven.velocity().x, 0.0f, 0.05f);

  // Lifted off the ground the wheels have nothing to push on, even inside a trigger volume.
  SceneObject& zone = Create("Zone");
  zone.transform().SetPosition(driven.position() + vec3(0.0f, 5.0f, 0.0f));
  auto& volume = zone.AddComponent<BoxCollider>();
  volume.SetSize(vec3(40.0f));
  volume.SetTrigger(true);
  driven.SetUseGravity(false);
  driven.SetPosition(driven.position() + vec3(0.0f, 5.0f, 0.0f));
  Steps(5);
  const float speed = driven.velocity().z;
  Steps(25);
  EXPECT_NEAR(driven.velocity().z, speed, 1e-3f);
}

}  // namespace
