/*
 * Runs alpha fades on a canvas group and counts completion callbacks in `completed`. A fade is
 * either started on an owner component by the call itself, or returned as a sequence that a test
 * starts on the owner. Frames() then moves it along in steps of 1/60 s, and the tests compare
 * alpha and count at chosen moments.
 */
#include "ui/fader.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Owns the fades, as a menu controller would.
class FadeOwner : public Component {};

class FaderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    owner = &Create("Owner").AddComponent<FadeOwner>();
    group = &Create("Panel").AddComponent<CanvasGroup>();
  }
  FadeOwner* owner = nullptr;
  CanvasGroup* group = nullptr;
  int completed = 0;
};

// How a fade is used: a panel comes in over 1 / speed seconds, and then the callback runs.
TEST_F(FaderTest, FadesInOnRealTimeEvenWhileTimeStandsStill) {
  group->SetAlpha(0.0f);
  Time::SetTimeScale(0.0f);
  Fader::FadeAlpha(*owner, group, true, 1.0f, [this] { ++completed; });
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);  // first step in the starting frame: nothing elapsed
  Frames(30);
  EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
  EXPECT_EQ(completed, 0);
  Frames(31);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  Frame();
  EXPECT_EQ(completed, 1);
  Frames(10);
  EXPECT_EQ(completed, 1);
}

TEST_F(FaderTest, AlreadyThereCompletesAtOnce) {
  // A new group's alpha is already 1, so the callback runs inside the call, before a frame passes.
  Fader::FadeAlpha(*owner, group, true, 1.0f, [this] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  group->SetAlpha(0.0f);
  Fader::FadeAlpha(*owner, group, false, 1.0f, [this] { ++completed; });
  EXPECT_EQ(completed, 2);
}

TEST_F(FaderTest, InactiveGroupIsLeftAloneAndNeverCompletes) {
  group->sceneObject().SetActive(false);
  Fader::FadeAlpha(*owner, group, false, 2.0f, [this] { ++completed; });
  // Whether to run is decided at the call: a group switched on afterwards doesn't bring the fade
  // back.
  group->sceneObject().SetActive(true);
  Frames(120);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(completed, 0);
}

TEST_F(FaderTest, TheUnstartedFormRunsUnderAnyOwnerWithoutTheActivityTest) {
  group->sceneObject().SetActive(false);
  owner->StartSequence(Fader::FadeAlpha(group, false, 2.0f, [this] { ++completed; }));
  Frames(32);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(FaderTest, EndsWithoutCompletionWhenItsOwnerOrGroupGoes) {
  Fader::FadeAlpha(*owner, group, false, 1.0f, [this] { ++completed; });
  // Stops half way, where an alpha that kept moving would show in the comparison below.
  Frames(30);
  owner->sceneObject().SetActive(false);
  const float alpha = group->alpha();
  Frames(60);
  EXPECT_FLOAT_EQ(group->alpha(), alpha);

  owner->sceneObject().SetActive(true);
  // Starts from the alpha the stopped fade left; 90 frames would be enough to finish it if the
  // group lived.
  Fader::FadeAlpha(*owner, group, false, 1.0f, [this] { ++completed; });
  Destroy(group->sceneObject());
  Frames(90);
  EXPECT_EQ(completed, 0);
}

}  // namespace
