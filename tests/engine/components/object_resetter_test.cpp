/*
 * Checks that a resetter records an object's starting pose and, after a requested delay, restores
 * it, stops the body and calls Reset on the object's other components. Each test lets one step or
 * frame pass first so that the pose is recorded, then disturbs the object and counts time in steps
 * or frames.
 */
#include "engine/components/object_resetter.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_test_fixture.h"

namespace {

using namespace engine;

// Two of these on one object show that a reset reaches every component, not just the first of a
// type.
class ResetCounter : public Component {
 public:
  int resets = 0;
  void Reset() override { ++resets; }
};

class ObjectResetterTest : public test::PhysicsTest {};

TEST_F(ObjectResetterTest, PutsTheBodyBackAtRestAfterTheDelay) {
  Ground();
  const quat startRotation = glm::angleAxis(0.3f, kUp);
  Rigidbody& body = BoxBody("Airplane", {0.0f, 0.5f, 0.0f});
  body.transform().SetRotation(startRotation);
  auto& resetter = body.sceneObject().AddComponent<ObjectResetter>();
  auto& first = body.sceneObject().AddComponent<ResetCounter>();
  auto& second = body.sceneObject().AddComponent<ResetCounter>();
  Steps(1);
  ASSERT_TRUE(resetter.hasRecordedPose());

  body.SetVelocity({8.0f, 6.0f, 0.0f});
  body.SetAngularVelocity({0.0f, 0.0f, 3.0f});
  // At 8 m/s, 10 steps of 0.02 s carry the body about 1.6 m.
  Steps(10);
  resetter.DelayedReset(0.4f);
  Steps(19);  // 0.38 s: not yet
  EXPECT_GT(body.transform().position().x, 1.0f);
  EXPECT_EQ(first.resets, 0);

  Steps(1);
  EXPECT_EQ(body.transform().position(), vec3(0.0f, 0.5f, 0.0f));
  EXPECT_NEAR(glm::angle(glm::inverse(startRotation) * body.transform().rotation()), 0.0f, 1e-5f);
  EXPECT_EQ(body.velocity(), vec3(0.0f));
  EXPECT_EQ(body.angularVelocity(), vec3(0.0f));
  EXPECT_EQ(first.resets, 1);
  EXPECT_EQ(second.resets, 1);

  Steps(20);  // and it stays there, at rest on the ground
  EXPECT_NEAR(body.transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ObjectResetterTest, EachRequestResetsOnceAndDestroyingCancels) {
  SceneObject& object = Create("Prop");
  auto& resetter = object.AddComponent<ObjectResetter>();
  auto& counter = object.AddComponent<ResetCounter>();
  Frame();
  object.transform().SetPosition({5.0f, 0.0f, 0.0f});
  resetter.DelayedReset(0.0f);
  // Both requests are pending together; the immediate one must not cancel the later one.
  resetter.DelayedReset(0.1f);
  Frame();
  EXPECT_EQ(counter.resets, 1);
  EXPECT_EQ(object.transform().position(), vec3(0.0f));
  resetter.DelayedReset(0.5f);
  // 10 frames are about 0.17 s: enough for the 0.1 s request, too few for the 0.5 s one, which is
  // still pending at Destroy.
  Frames(10);
  EXPECT_EQ(counter.resets, 2);
  Destroy(resetter);
  Frames(40);
  EXPECT_EQ(counter.resets, 2);
}

}  // namespace
