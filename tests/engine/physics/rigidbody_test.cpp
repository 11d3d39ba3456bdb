#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/physics_test_fixture.h"

namespace {

using namespace engine;
using test::ContactRecorder;

class RigidbodyTest : public test::PhysicsTest {};

// The first thing to know: a body falls under gravity, lands on a static collider, rests there,
// and its transform follows the simulation. The landing is a collision that begins once.
TEST_F(RigidbodyTest, BoxFallsLandsAndRestsOnTheGround) {
  Ground();
  Rigidbody& box = BoxBody("Box", {0.0f, 3.0f, 0.0f});
  auto& recorder = box.sceneObject().AddComponent<ContactRecorder>();

  Steps(10);
  EXPECT_LT(box.transform().position().y, 3.0f);
  EXPECT_LT(box.velocity().y, 0.0f);

  Steps(150);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(box.velocity()), 0.0f, 0.05f);
  EXPECT_EQ(recorder.Count("begin", "Ground"), 1);
  EXPECT_EQ(recorder.Count("end"), 0);
}

// Drag divides the velocity by (1 + drag * dt) every step, before the step's forces.
TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
  Rigidbody& body = BoxBody("Body", {0.0f, 10.0f, 0.0f});
  body.SetUseGravity(false);
  body.SetDrag(2.0f);
  body.SetAngularDrag(5.0f);
  body.SetVelocity({10.0f, 0.0f, 0.0f});
  body.SetAngularVelocity({0.0f, 1.0f, 0.0f});

  Steps(1);
  EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 2.0f * 0.02f), 1e-4f);
  EXPECT_NEAR(body.angularVelocity().y, 1.0f / (1.0f + 5.0f * 0.02f), 1e-4f);

  Steps(49);
  EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f / 1.04f, 50.0f), 1e-3f);
  EXPECT_GT(body.velocity().x, 0.0f);  // drag never reverses the motion
}

TEST_F(RigidbodyTest, ContinuousForceActsOverTheStepScaledByMass) {
  Rigidbody& body = BoxBody("Body", {0.0f, 10.0f, 0.0f}, 2.0f);
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  for (int i = 0; i < 50; ++i) {  // one second of a 4-unit force on a 2-unit mass
    body.AddForce({4.0f, 0.0f, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(body.transform().position().x, 0.5f * 2.0f * 1.0f * 1.0f, 0.03f);

  body.AddTorque({0.0f, 1.0f, 0.0f});
  Steps(1);
  EXPECT_GT(body.angularVelocity().y, 0.0f);
  EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, GravityAndKinematicFlags) {
  Rigidbody& weightless = BoxBody("Weightless", {0.0f, 5.0f, 0.0f});
  weightless.SetUseGravity(false);
  Rigidbody& kinematic = BoxBody("Kinematic", {5.0f, 5.0f, 0.0f});
  kinematic.SetKinematic(true);
  kinematic.AddForce({100.0f, 0.0f, 0.0f});
  Rigidbody& falling = BoxBody("Falling", {10.0f, 5.0f, 0.0f});

  Steps(25);
  EXPECT_FLOAT_EQ(weightless.transform().position().y, 5.0f);
  EXPECT_EQ(kinematic.transform().position(), vec3(5.0f, 5.0f, 0.0f));
  EXPECT_NEAR(falling.velocity().y, -9.81f * 0.5f, 0.05f);

  // Turning gravity back on while in the world takes effect at the next step.
  weightless.SetUseGravity(true);
  Steps(1);
  EXPECT_LT(weightless.velocity().y, 0.0f);
}

// Game code that moves an object (a pickup put on a marker, the resetter) finds it there at the
// next step, for bodies and for static colliders alike.
TEST_F(RigidbodyTest, ObjectsMovedByGameCodeAreWhereTheirTransformSays) {
  SceneObject& ledge = Ground("Ledge", 0.0f, {2.0f, 1.0f, 2.0f});
  Rigidbody& box = BoxBody("Box", {0.0f, 2.0f, 0.0f});
  Steps(100);
  ASSERT_NEAR(box.transform().position().y, 0.5f, 0.02f);

  ledge.transform().SetPosition({20.0f, -0.5f, 0.0f});  // the ledge goes: the box must fall
  Steps(25);
  EXPECT_LT(box.transform().position().y, 0.0f);

  box.transform().SetPosition({20.0f, 3.0f, 0.0f});  // put the box above the ledge's new place
  box.SetVelocity(vec3(0.0f));
  Steps(100);
  EXPECT_NEAR(box.transform().position().x, 20.0f, 0.05f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

  box.SetPosition({0.0f, 10.0f, 0.0f});
  EXPECT_EQ(box.position(), vec3(0.0f, 10.0f, 0.0f));
  Steps(1);
  EXPECT_NEAR(box.transform().position().y, 10.0f, 0.01f);
}

// Reads what the drawing would see: the step-6 poses of a body and of an object it carries.
class DrawnPoseProbe : public EngineSystem {
 public:
  DrawnPoseProbe(const Transform& body, const Transform& carried)
      : _body(body), _carried(carried) {}
  void Render() override {
    body.push_back(_body.position());
    carried.push_back(_carried.position());
  }
  std::vector<vec3> body, carried;

 private:
  const Transform& _body;
  const Transform& _carried;
};

// Writes down where its object is when its frame update runs.
class FramePoseProbe : public Component {
 public:
  std::vector<vec3> seen;

 protected:
  void OnFrame() override { seen.push_back(transform().position()); }
};

// An interpolating body at four frames a step is drawn a quarter step further each frame,
// between its last two steps, with what it carries; scripts and the steps see the simulated pose
// only, and a body put somewhere new is drawn there at once, not swept across.
TEST_F(RigidbodyTest, InterpolatingBodyIsDrawnBetweenItsStepsAndScriptsSeeTheSimulatedPose) {
  Rigidbody& body = BoxBody("Body", {0.0f, 10.0f, 0.0f});
  body.SetUseGravity(false);
  body.interpolation = RigidbodyInterpolation::Interpolate;
  body.SetVelocity({10.0f, 0.0f, 0.0f});
  SceneObject& carried = Create("Carried", &body.transform());
  carried.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto& script = body.sceneObject().AddComponent<FramePoseProbe>();
  auto& drawn =
      engine.AddSystem(std::make_unique<DrawnPoseProbe>(body.transform(), carried.transform()));
  const double frame = kStep / 4.0;
  Frames(8, frame);
  const size_t start = drawn.body.size();
  Frames(16, frame);

  for (size_t i = start; i < drawn.body.size(); ++i) {
    const float advance = drawn.body[i].x - drawn.body[i - 1].x;
    EXPECT_NEAR(advance, 10.0f * static_cast<float>(frame), 0.005f) << "frame " << i;
    // At most one step behind what the scripts saw in the same frame.
    EXPECT_LE(drawn.body[i].x, script.seen[i].x + 1e-4f);
    EXPECT_GE(drawn.body[i].x, script.seen[i].x - 10.0f * static_cast<float>(kStep) - 1e-4f);
    EXPECT_EQ(drawn.carried[i], drawn.body[i] + vec3(0.0f, 1.0f, 0.0f)) << "frame " << i;
  }
  // The scripts' pose moves in whole steps only: four frames alike, then a step on.
  for (size_t i = start; i < script.seen.size(); ++i) {
    const float moved = script.seen[i].x - script.seen[i - 1].x;
    EXPECT_TRUE(moved == 0.0f || std::abs(moved - 0.2f) < 1e-3f) << "frame " << i;
  }
  EXPECT_EQ(body.transform().position(), script.seen.back()) << "put back after drawing";

  body.SetPosition({100.0f, 10.0f, 0.0f});
  Frame(frame);
  EXPECT_NEAR(drawn.body.back().x, 100.0f, 0.2f) << "drawn where it was put";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground();
  SceneObject& pusher = Create("Pusher");
  pusher.transform().SetPosition({-3.0f, 0.5f, 0.0f});
  pusher.AddComponent<Rigidbody>().SetKinematic(true);
  pusher.AddComponent<BoxCollider>();
  Rigidbody& box = BoxBody("Box", {0.0f, 0.5f, 0.0f});
  Steps(10);

  for (int i = 0; i < 100; ++i) {
    pusher.transform().Translate({0.05f, 0.0f, 0.0f}, Space::World);
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f);
  EXPECT_GT(box.transform().position().x, 2.5f);
}

TEST_F(RigidbodyTest, BodyLeavingTheWorldKeepsItsVelocityForItsReturn) {
  Rigidbody& body = BoxBody("Body", {0.0f, 10.0f, 0.0f});
  body.SetUseGravity(false);
  body.SetVelocity({1.0f, 0.0f, 0.0f});
  body.sceneObject().SetActive(false);
  Steps(10);
  EXPECT_EQ(body.velocity(), vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(body.transform().position().x, 0.0f);
  body.sceneObject().SetActive(true);
  Steps(50);
  EXPECT_NEAR(body.transform().position().x, 1.0f, 0.01f);
}

}  // namespace
