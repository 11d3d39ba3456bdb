#include "engine/components/follow_camera_rig.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

float HeadingAngleDegrees(const Transform& a, const Transform& b) {
  return std::acos(std::clamp(glm::dot(a.forward(), b.forward()), -1.0f, 1.0f)) * kRadToDeg;
}

// A rig at the origin facing +z and a target 10 m to the side, facing +x.
class FollowCameraRigTest : public test::EngineTest {
 protected:
  void SetUp() override {
    targetObject = &Create("Airplane");
    targetObject->SetTag("Player");
    targetObject->transform().SetPosition({10.0f, 0.0f, 0.0f});
    targetObject->transform().SetRotation(LookRotation(kRight));
    rig = &Create("Rig").AddComponent<FollowCameraRig>();
  }

  SceneObject* targetObject = nullptr;
  FollowCameraRig* rig = nullptr;
};

TEST_F(FollowCameraRigTest, FindsTheTaggedTargetAndClosesInOnItSmoothly) {
  float lastDistance = 10.0f;
  for (int i = 0; i < 60; ++i) {
    Frame();
    const float distance = glm::length(rig->transform().position() - vec3(10, 0, 0));
    EXPECT_LT(distance, lastDistance);  // every frame closer, never a jump onto it
    EXPECT_GT(distance, 0.0f);
    lastDistance = distance;
  }
  // One second at moveSpeed 3 leaves e^-3 of the way.
  EXPECT_NEAR(lastDistance, 10.0f * std::exp(-3.0f), 0.05f);
  EXPECT_LT(HeadingAngleDegrees(rig->transform(), targetObject->transform()), 90.0f * 0.5f);
}

TEST_F(FollowCameraRigTest, TurnSpeedZeroHoldsTheHeadingWhileThePositionFollows) {
  rig->turnSpeed = 0.0f;
  Frames(120);
  EXPECT_NEAR(HeadingAngleDegrees(rig->transform(), targetObject->transform()), 90.0f, 1e-3f);
  EXPECT_LT(glm::length(rig->transform().position() - vec3(10, 0, 0)), 0.1f);

  rig->turnSpeed = 2.0f;
  Frames(240);
  EXPECT_LT(HeadingAngleDegrees(rig->transform(), targetObject->transform()), 0.5f);
}

TEST_F(FollowCameraRigTest, TheSameTimeGivesTheSamePlaceAtAnyFrameRate) {
  auto& second = Create("Rig2").AddComponent<FollowCameraRig>();
  // Both rigs see the same target; one runs at 30 frames per second, one at 60.
  second.SetEnabled(false);
  Frames(30, 1.0 / 30.0);
  const vec3 at30 = rig->transform().position();
  const quat rot30 = rig->transform().rotation();

  rig->SetEnabled(false);
  second.SetEnabled(true);
  Frames(60, 1.0 / 60.0);
  EXPECT_LT(glm::length(second.transform().position() - at30), 0.01f);
  EXPECT_LT(glm::angle(glm::inverse(rot30) * second.transform().rotation()), 0.01f);
}

TEST_F(FollowCameraRigTest, StandsStillWhileTimeIsStopped) {
  Frames(10);
  const vec3 position = rig->transform().position();
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(rig->transform().position(), position);
  Time::SetTimeScale(1.0f);
}

TEST_F(FollowCameraRigTest, StopsTurningWhileTheTargetSpinsFast) {
  rig->SnapToTarget();
  const quat start = rig->transform().rotation();
  // Half a turn per second, well above the 90 degrees per second limit.
  for (int i = 0; i < 30; ++i) {
    targetObject->transform().Rotate({0.0f, 3.0f, 0.0f});
    Frame();
  }
  EXPECT_LT(glm::angle(glm::inverse(start) * rig->transform().rotation()) * kRadToDeg, 10.0f);

  // Once it flies straight again the rig turns after it.
  Frames(360);
  EXPECT_LT(HeadingAngleDegrees(rig->transform(), targetObject->transform()), 1.0f);
}

TEST_F(FollowCameraRigTest, LevelRigIgnoresTheTargetsPitch) {
  rig->followTilt = false;
  targetObject->transform().SetRotation(LookRotation(vec3(1.0f, -1.0f, 0.0f)));
  Frames(300);
  EXPECT_NEAR(rig->transform().forward().y, 0.0f, 1e-4f);
  EXPECT_NEAR(rig->transform().forward().x, 1.0f, 1e-3f);
}

}  // namespace
