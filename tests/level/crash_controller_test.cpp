#include "level/crash_controller.h"

#include <gtest/gtest.h>

#include "airplane/airplane_trails.h"
#include "engine/components/noise_and_scratches_effect.h"
#include "engine/components/object_resetter.h"
#include "engine/input/input.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/services/settings_store.h"
#include "engine/ui/canvas_group.h"
#include "game_state/access_settings.h"
#include "game_state/tags.h"
#include "level/hit_notice.h"

namespace {

using namespace engine;

AudioClipPtr Clip(const char* name, float seconds) {
  const int rate = 8000;
  return std::make_shared<AudioClip>(
      name, std::vector<int16_t>(static_cast<size_t>(seconds * rate), 1000), rate);
}

// The airplane with everything the crash controller uses: a sound source, trails, a resetter,
// and a camera with the noise effect switched off.
class CrashControllerTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    noise = &Create("Camera").AddComponent<NoiseAndScratchesEffect>();
    noise->SetEnabled(false);
    platform = &Create("Platform");
    platform->SetTag(std::string(Tags::TakeOffPlatform));
    field = &Create("Field");

    airplane = &Create("Airplane");
    airplane->transform().SetPosition({0.0f, 5.0f, 0.0f});
    sound = &airplane->AddComponent<AudioSource>();
    resetter = &airplane->AddComponent<ObjectResetter>();
    trails = &airplane->AddComponent<AirplaneTrails>();
    trailsContainer = &Create("Trails", &airplane->transform());
    trails->trailsContainer = trailsContainer;
    crash = &airplane->AddComponent<CrashController>();
    crash->crash = Clip("crash", 0.1f);  // short: played on a hit
    crash->hit = Clip("hit", 5.0f);      // long: played on a crash
    Frame();
  }

  void Touch(SceneObject& other, float impulse) {
    Collision collision;
    collision.otherObject = &other;
    collision.impulse = impulse;
    DeliverCollisionBegin(*airplane, collision);
  }

  NoiseAndScratchesEffect* noise = nullptr;
  SceneObject* platform = nullptr;
  SceneObject* field = nullptr;
  SceneObject* airplane = nullptr;
  AudioSource* sound = nullptr;
  ObjectResetter* resetter = nullptr;
  AirplaneTrails* trails = nullptr;
  SceneObject* trailsContainer = nullptr;
  CrashController* crash = nullptr;
};

TEST_F(CrashControllerTest, ImpulseThresholdsForHitsAndCrashes) {
  struct Case {
    float impulse;
    bool onPlatform;
    bool hit;
    bool crashed;
  };
  const Case cases[] = {
      {5.0f, false, false, false},                               // exactly 5 is no hit
      {5.01f, false, true, false}, {10.0f, false, true, false},  // exactly 10 is no crash
      {10.5f, false, true, true},                                // both, the hit first
      {7.0f, true, false, false},                                // the platform is never a hit
      {12.0f, true, false, true},  // but a hard landing on it is a crash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "impulse " << c.impulse << (c.onPlatform ? " on the platform" : ""));
    engine.scene().DestroyAll();
    SetUp();
    airplane->transform().SetPosition({7.0f, 9.0f, 0.0f});  // away from where it started
    const int rumbles = Input::rumbleCount();
    Touch(c.onPlatform ? *platform : *field, c.impulse);
    EXPECT_EQ(Input::rumbleCount() - rumbles, int(c.hit) + int(c.crashed));
    if (c.crashed) {
      EXPECT_EQ(Input::lastRumble().seconds, CrashController::CRASH_RUMBLE.seconds);
    } else if (c.hit) {
      EXPECT_EQ(Input::lastRumble().seconds, CrashController::HIT_RUMBLE.seconds);
    }

    EXPECT_EQ(noise->enabled(), c.hit);
    EXPECT_EQ(sound->playingVoiceCount(), int(c.hit) + int(c.crashed));
    EXPECT_EQ(trailsContainer->activeSelf(), !c.crashed);
    Frames(12);  // 0.2 s: the short clip of a hit is over, the long one of a crash is not
    EXPECT_EQ(sound->playingVoiceCount(), int(c.crashed));
    Frames(18);  // 0.5 s in all: a crash has put the airplane back
    EXPECT_EQ(airplane->transform().position(),
              c.crashed ? vec3(0.0f, 5.0f, 0.0f) : vec3(7.0f, 9.0f, 0.0f));
    Frames(33);  // 1.05 s: the noise of a hit is off again
    EXPECT_FALSE(noise->enabled());
  }
}

TEST_F(CrashControllerTest, FirstNoiseAnimationToFinishSwitchesTheEffectOff) {
  Touch(*field, 6.0f);
  Frames(30);
  Touch(*field, 6.0f);
  EXPECT_TRUE(noise->enabled());
  Frames(31);  // the first hit's second is over, the second hit's is not
  EXPECT_FALSE(noise->enabled());
}

TEST_F(CrashControllerTest, MissingPartsAreSkipped) {
  Destroy(*noise);
  Destroy(*sound);
  Destroy(*trails);
  Destroy(*resetter);
  Frame();
  airplane->transform().SetPosition({7.0f, 9.0f, 0.0f});
  Touch(*field, 50.0f);
  Frames(60);
  EXPECT_EQ(airplane->transform().position(), vec3(7.0f, 9.0f, 0.0f));
}

// The whole chain on real bodies: dropped hard onto the ground, the airplane is back at its
// start 0.4 s after the impact, at rest.
TEST_F(CrashControllerTest, HardLandingResetsTheAirplaneToItsStart) {
  engine.scene().DestroyAll();
  Ground();
  Rigidbody& body = BoxBody("Airplane", {0.0f, 3.0f, 0.0f});
  body.sceneObject().AddComponent<ObjectResetter>();
  body.sceneObject().AddComponent<CrashController>();
  auto& contacts = body.sceneObject().AddComponent<test::ContactRecorder>();
  Steps(1);
  body.SetVelocity({0.0f, -25.0f, 0.0f});
  int stepsToImpact = 0;
  while (contacts.Count("begin") == 0 && stepsToImpact < 50) {
    Steps(1);
    ++stepsToImpact;
  }
  ASSERT_EQ(contacts.Count("begin", "Ground"), 1);
  ASSERT_GT(contacts.FirstImpulse("begin"), 10.0f);
  Steps(19);  // 0.38 s after the impact
  EXPECT_LT(body.transform().position().y, 1.0f);
  Steps(1);
  EXPECT_EQ(body.transform().position(), vec3(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(body.velocity(), vec3(0.0f));
  EXPECT_EQ(body.angularVelocity(), vec3(0.0f));
}

// A hit is seen as well as heard: the HUD's notice comes up for a moment, and the film noise
// marks it too unless reduced motion is on, when there is no noise pass at all.
TEST_F(CrashControllerTest, AHitShowsTheNoticeAndTheNoiseOnlyWithoutReducedMotion) {
  SettingsStore store(":memory:");
  SettingsStore::SetCurrent(&store);
  SceneObject& card = Create("HitNoticeCard");
  auto& group = card.AddComponent<CanvasGroup>();
  card.SetActive(false);
  auto& notice = Create("HitNotice").AddComponent<HitNotice>();
  notice.notice = &group;
  Frame();
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    AccessSettings::SetReducedMotion(reduced);
    Touch(*field, 7.0f);
    Frame();
    EXPECT_TRUE(notice.shown());
    EXPECT_EQ(noise->enabled(), !reduced);
    Frames(static_cast<int>(HitNotice::SHOW_SECONDS * 60.0f) + 10);
    EXPECT_FALSE(notice.shown());
    EXPECT_FALSE(noise->enabled());
  }
  SettingsStore::SetCurrent(nullptr);
}

}  // namespace
