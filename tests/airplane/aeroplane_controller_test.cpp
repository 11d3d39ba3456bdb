#include "airplane/aeroplane_controller.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/physics_test_fixture.h"
#include "engine/physics/wheel_collider.h"

// Counts heap allocations, so that a test can show that a flight step makes none. The replaced
// operators pair new with malloc and delete with free; GCC, inlining them into a sanitized build,
// takes that for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> g_allocations{0};
void* CountedBulletAlloc(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountedBulletFree(void* p) {
  std::free(p);
}
}  // namespace

void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using namespace engine;

constexpr float kPi6 = kPi / 6.0f;

// Steps the flight model once per physics step with fixed inputs, as the pilot input does.
class TestPilot : public Component {
 public:
  float roll = 0, pitch = 0, yaw = 0, throttle = 0;
  bool brakes = false;
  long allocationsInMove = 0;

 protected:
  void OnPhysicsStep() override {
    auto* plane = GetComponent<AeroplaneController>();
    const long before = g_allocations.load();
    plane->Move(roll, pitch, yaw, throttle, brakes);
    allocationsInMove += g_allocations.load() - before;
  }
};

class AeroplaneControllerTest : public test::PhysicsTest {
 protected:
  // A weightless plane (so that each test sees only what the model does), at `position`, turned
  // by `rotation`, with base drag 0.5 and angular drag 0.1.
  AeroplaneController& Plane(vec3 position = {0.0f, 50.0f, 0.0f},
                             quat rotation = quat(1, 0, 0, 0)) {
    SceneObject& object = Create("Airplane");
    object.transform().SetPositionAndRotation(position, rotation);
    body = &object.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(0.5f);
    body->SetAngularDrag(0.1f);
    object.AddComponent<BoxCollider>();
    auto& plane = object.AddComponent<AeroplaneController>();
    Frame(0.0);  // first activation, no physics step
    return plane;
  }

  Rigidbody* body = nullptr;
};

TEST_F(AeroplaneControllerTest, ThrottleFollowsInputWithinItsRange) {
  struct Case {
    float input;
    int steps;
    float throttle;
  };
  const Case cases[] = {
      {1.0f, 50, 0.3f},   // one second at full input
      {5.0f, 50, 0.3f},   // input clamped to 1
      {-1.0f, 50, 0.0f},  // never below 0
      {1.0f, 250, 1.0f},  // five seconds: never above 1
      {0.5f, 100, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << " for " << c.steps << " steps");
    AeroplaneController& plane = Plane();
    for (int i = 0; i < c.steps; ++i) plane.Move(0.0f, 0.0f, 0.0f, c.input, false);
    EXPECT_NEAR(plane.Throttle(), c.throttle, 1e-4f);
    EXPECT_FLOAT_EQ(plane.EnginePower(), plane.Throttle() * plane.m_MaxEnginePower);
    EXPECT_LE(plane.ThrottleInput(), 1.0f);
    engine.scene().DestroyAll();
  }
}

TEST_F(AeroplaneControllerTest, AutoLevelInAThirtyDegreeBank) {
  // Right wing down by 30 degrees: a negative turn about the nose.
  AeroplaneController& plane = Plane({0.0f, 50.0f, 0.0f}, glm::angleAxis(-kPi6, kForward));
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NEAR(plane.RollAngle(), kPi6, 1e-5f);
  EXPECT_NEAR(plane.PitchAngle(), 0.0f, 1e-5f);
  EXPECT_NEAR(plane.RollInput(), -kPi6 * 0.2f, 1e-5f);  // about -0.105
  EXPECT_NEAR(plane.PitchInput(), -plane.PitchAngle() * 0.2f - 0.125f, 1e-5f);

  // Only an input of exactly 0 is replaced.
  plane.Move(0.01f, 1e-6f, 0.0f, 0.0f, false);
  EXPECT_FLOAT_EQ(plane.RollInput(), 0.01f);
  EXPECT_FLOAT_EQ(plane.PitchInput(), 1e-6f);
}

TEST_F(AeroplaneControllerTest, PitchAndRollAnglesHaveTheGameSigns) {
  // Nose 20 degrees below the horizon: a positive turn about the right axis.
  AeroplaneController& plane =
      Plane({0.0f, 50.0f, 0.0f}, glm::angleAxis(20.0f * kDegToRad, kRight));
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NEAR(plane.PitchAngle(), 20.0f * kDegToRad, 1e-5f);
  EXPECT_NEAR(plane.RollAngle(), 0.0f, 1e-5f);
  EXPECT_NEAR(plane.PitchInput(), -20.0f * kDegToRad * 0.2f, 1e-5f);
}

TEST_F(AeroplaneControllerTest, NoseStraightUpKeepsTheLastAngles) {
  AeroplaneController& plane = Plane({0.0f, 50.0f, 0.0f}, glm::angleAxis(-kPi6, kForward));
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  ASSERT_NEAR(plane.RollAngle(), kPi6, 1e-5f);
  body->SetRotation(glm::angleAxis(-0.5f * kPi, kRight));  // nose up
  ASSERT_NEAR(body->transform().forward().y, 1.0f, 1e-6f);
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NEAR(plane.RollAngle(), kPi6, 1e-5f);
  EXPECT_NEAR(plane.PitchAngle(), 0.0f, 1e-5f);
}

// Backwards there is no forward speed: no torque, no lift, no pull towards the nose and no
// angular drag. The engine still pushes, and the nose is still turned towards the motion.
TEST_F(AeroplaneControllerTest, FlyingBackwards) {
  AeroplaneController& plane = Plane();
  plane.SetAerodynamicEffect(1.0f);
  body->SetVelocity({0.0f, 0.0f, -5.0f});  // above a tenth of the cap of 10
  const quat before = body->rotation();
  plane.Move(1.0f, 1.0f, 1.0f, 1.0f, false);
  EXPECT_EQ(plane.ForwardSpeed(), 0.0f);
  EXPECT_EQ(body->angularDrag(), 0.0f);
  EXPECT_NEAR(glm::length(body->velocity() - vec3(0.0f, 0.0f, -5.0f)), 0.0f, 1e-5f);
  EXPECT_GT(glm::angle(glm::inverse(before) * body->rotation()), 1e-4f);

  const vec3 nose = body->transform().forward();
  const vec3 velocityBefore = body->velocity();
  Frame(kStep);  // the engine force, and nothing else, acts in this step
  const float drag = body->drag();
  const vec3 expected = velocityBefore / (1.0f + drag * 0.02f) + nose * plane.EnginePower() * 0.02f;
  EXPECT_NEAR(glm::length(body->velocity() - expected), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-6f);
}

TEST_F(AeroplaneControllerTest, AirBrakesMultiplyTheWholeDrag) {
  AeroplaneController& plane = Plane();
  plane.m_MaxSpeed = 100.0f;
  body->SetVelocity({0.0f, 0.0f, 20.0f});
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NEAR(body->drag(), 0.5f + 20.0f * 0.001f, 1e-5f);
  EXPECT_NEAR(body->angularDrag(), 0.1f * 20.0f, 1e-4f);
  body->SetVelocity({0.0f, 0.0f, 20.0f});
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, true);
  EXPECT_TRUE(plane.AirBrakes());
  EXPECT_NEAR(body->drag(), (0.5f + 20.0f * 0.001f) * 3.0f, 1e-5f);
}

TEST_F(AeroplaneControllerTest, SpeedIsCutToExactlyTheCapKeepingItsDirection) {
  AeroplaneController& plane = Plane();
  plane.SetAerodynamicEffect(0.0f);  // no pull and no turn: only the cap changes the velocity
  const vec3 fast{30.0f, -20.0f, 40.0f};
  body->SetVelocity(fast);
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NEAR(glm::length(body->velocity()), 10.0f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::normalize(body->velocity()) - glm::normalize(fast)), 0.0f, 1e-6f);

  const vec3 slow{3.0f, 0.0f, 4.0f};
  body->SetVelocity(slow);
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_EQ(body->velocity(), slow);
}

TEST_F(AeroplaneControllerTest, NoseTurnsTowardsTheMotionOnlyAboveATenthOfTheCap) {
  struct Case {
    float speed;
    bool turns;
  };
  for (const Case c : {Case{0.9f, false}, Case{1.1f, true}, Case{5.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "sideways at " << c.speed);
    AeroplaneController& plane = Plane();
    plane.SetAerodynamicEffect(1.0f);
    body->SetVelocity({c.speed, 0.0f, 0.0f});  // across the nose: no forward speed, no torque
    plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
    const vec3 nose = body->transform().forward();
    if (c.turns) {
      EXPECT_GT(nose.x, 0.0f);  // towards +x, by the aerodynamic effect times dt
      EXPECT_NEAR(std::asin(nose.x), 0.02f * 0.5f * kPi, 1e-3f);
    } else {
      EXPECT_EQ(nose, kForward);
    }
    engine.scene().DestroyAll();
  }
}

TEST_F(AeroplaneControllerTest, VelocityIsPulledTowardsTheNose) {
  AeroplaneController& plane = Plane();
  plane.SetAerodynamicEffect(1.0f);
  const vec3 v{1.0f, 0.0f, 5.0f};
  body->SetVelocity(v);
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  const float aero = 25.0f / 26.0f;
  const float t = aero * 5.0f * 1.0f * 0.02f;
  const vec3 expected = v + (vec3(0.0f, 0.0f, 5.0f) - v) * t;
  EXPECT_NEAR(glm::length(body->velocity() - expected), 0.0f, 1e-5f);
}

TEST_F(AeroplaneControllerTest, AltitudeOverOpenSpaceAndOverGround) {
  AeroplaneController& plane = Plane({3.0f, 37.5f, 0.0f});
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_FLOAT_EQ(plane.Altitude(), 37.5f);

  Ground("Ground", -4.0f);
  plane.Move(0.0f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NEAR(plane.Altitude(), 41.5f, 1e-3f);
}

TEST_F(AeroplaneControllerTest, ImmobilizeWindsTheThrottleDownUntilReset) {
  AeroplaneController& plane = Plane();
  for (int i = 0; i < 100; ++i) plane.Move(0.0f, 0.0f, 0.0f, 1.0f, false);
  ASSERT_NEAR(plane.Throttle(), 0.6f, 1e-4f);
  plane.Immobilize();
  for (int i = 0; i < 50; ++i) plane.Move(0.0f, 0.0f, 0.0f, 1.0f, false);
  EXPECT_NEAR(plane.Throttle(), 0.6f - 0.15f, 1e-4f);
  EXPECT_FLOAT_EQ(plane.ThrottleInput(), -0.5f);
  plane.Reset();
  for (int i = 0; i < 50; ++i) plane.Move(0.0f, 0.0f, 0.0f, 1.0f, false);
  EXPECT_NEAR(plane.Throttle(), 0.75f, 1e-4f);
}

TEST_F(AeroplaneControllerTest, WheelsOfActiveChildrenGetTheirMotorTorque) {
  SceneObject& object = Create("Airplane");
  object.AddComponent<Rigidbody>();
  SceneObject& gear = Create("Gear", &object.transform());
  SceneObject& strut = Create("Strut", &gear.transform());
  auto& wheel = strut.AddComponent<WheelCollider>();
  SceneObject& spare = Create("Spare", &object.transform());
  auto& spareWheel = spare.AddComponent<WheelCollider>();
  spare.SetActive(false);
  object.AddComponent<AeroplaneController>();
  Frame(0.0);
  EXPECT_FLOAT_EQ(wheel.motorTorque, 0.18f);
  EXPECT_FLOAT_EQ(spareWheel.motorTorque, 0.0f);
}

// A plane with gravity, a wheel on the ground and a pilot stepping the model every physics
// step, contacts and the altitude ray included: no step of the model allocates.
TEST_F(AeroplaneControllerTest, FlightStepsAllocateNothing) {
  Ground("Ground", 0.0f, {2000.0f, 1.0f, 2000.0f});
  SceneObject& object = Create("Airplane");
  object.transform().SetPosition({0.0f, 0.6f, 0.0f});
  auto& rigidbody = object.AddComponent<Rigidbody>();
  rigidbody.SetDrag(0.1f);
  object.AddComponent<BoxCollider>().SetSize({1.0f, 0.5f, 2.0f});
  SceneObject& gear = Create("Gear", &object.transform());
  gear.transform().SetLocalPosition({0.0f, -0.4f, 0.0f});
  gear.AddComponent<WheelCollider>().SetRadius(0.2f);
  auto& plane = object.AddComponent<AeroplaneController>();
  plane.m_MaxSpeed = 30.0f;
  plane.m_Lift = 0.05f;
  auto& pilot = object.AddComponent<TestPilot>();
  pilot.throttle = 1.0f;
  Steps(20);  // warm up: contacts, caches

  btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree);
  pilot.allocationsInMove = 0;
  pilot.pitch = -0.3f;
  Steps(300);
  btAlignedAllocSetCustom(std::malloc, std::free);
  EXPECT_EQ(pilot.allocationsInMove, 0);
  EXPECT_GT(plane.Throttle(), 0.9f);
  EXPECT_GT(plane.ForwardSpeed(), 1.0f);
}

}  // namespace
