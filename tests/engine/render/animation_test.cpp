#include <gtest/gtest.h>

#include "engine/render/animation_player.h"
#include "support/engine_fixture.h"

namespace {

using engine::AnimatedProperty;

class AnimationTest : public test::EngineTest {
 protected:
  engine::AnimationPlayer& Player(engine::SceneObject& object) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Bob";
    clip->length = 2.0f;
    clip->AddCurve("Arm", AnimatedProperty::PositionY, {{{0.0f, 0.0f}, {2.0f, 4.0f}}});
    clip->AddCurve("", AnimatedProperty::RotationY, {{{0.0f, 0.0f}, {2.0f, 180.0f}}});
    auto& player = object.AddComponent<engine::AnimationPlayer>();
    player.AddClip(clip);
    return player;
  }
};

// A named clip drives its object and a child by path, in game time, at its state's speed; the
// normalised position jumps it, and a looping clip wraps around.
TEST_F(AnimationTest, NamedClipDrivesTransforms) {
  engine::SceneObject& root = Create("Root");
  engine::SceneObject& arm = Create("Arm", &root.transform());
  engine::AnimationPlayer& player = Player(root);
  ASSERT_NE(player["Bob"], nullptr);
  EXPECT_EQ(player["Nope"], nullptr);
  EXPECT_FALSE(player.Play("Nope"));

  Frames(30);  // started by playAutomatically when first activated: 0.5 s of the clip
  EXPECT_TRUE(player.IsPlaying("Bob"));
  EXPECT_NEAR(arm.transform().localPosition().y, 1.0f, 1e-3f);

  player["Bob"]->speed = 2.0f;
  player["Bob"]->SetNormalizedTime(0.25f);
  Frame(0.25);
  EXPECT_NEAR(player["Bob"]->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(arm.transform().localPosition().y, 2.0f, 1e-3f);
  EXPECT_NEAR(root.transform().localEulerAngles().y, 90.0f, 0.05f);

  player["Bob"]->SetNormalizedTime(0.9f);
  Frame(0.2);  // 0.9 * 2 + 0.4 = 2.2 s, wrapped to 0.2 s
  EXPECT_NEAR(arm.transform().localPosition().y, 0.4f, 1e-3f);

  engine::Time::SetTimeScale(0.0f);
  Frame();
  EXPECT_NEAR(arm.transform().localPosition().y, 0.4f, 1e-3f) << "halts with game time";
}

}  // namespace
