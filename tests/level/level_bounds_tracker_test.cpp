#include "level/level_bounds_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/components/bloom_effect.h"
#include "engine/components/object_resetter.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/services/settings_store.h"
#include "game_state/access_settings.h"

namespace {

using namespace engine;

// Two overlapping bounds volumes along x, [-5, 5] and [-1, 9]; the airplane starts in both at the
// origin and flies along +x at 5 units a second.
class LevelBoundsTrackerTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    Volume("BoundsA", 0.0f);
    Volume("BoundsB", 4.0f);
    airplane = &BoxBody("Airplane", vec3(0.0f));
    airplane->SetUseGravity(false);
    airplane->sceneObject().AddComponent<ObjectResetter>();
    tracker = &airplane->sceneObject().AddComponent<LevelBroundsTracker>();
    tracker->levelBoundsTag = "LevelBounds";
  }

  void Volume(const std::string& name, float x) {
    SceneObject& volume = Create(name);
    volume.SetTag("LevelBounds");
    volume.transform().SetPosition({x, 0.0f, 0.0f});
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetSize({10.0f, 10.0f, 10.0f});
    box.SetTrigger(true);
  }

  // Frames of 1/60 s until the airplane has passed `x`.
  void FlyPast(float x) {
    for (int i = 0; i < 600 && airplane->position().x <= x; ++i) Frame();
  }

  Rigidbody* airplane = nullptr;
  LevelBroundsTracker* tracker = nullptr;
};

TEST_F(LevelBoundsTrackerTest, LeavingOneOfTwoVolumesDoesNothingLeavingBothResetsAfterTheGlow) {
  BloomEffect& bloom = Create("Camera").AddComponent<BloomEffect>();
  bloom.intensity = 0.5f;
  bloom.threshold = 0.8f;
  Steps(1);
  ASSERT_EQ(tracker->currentSensorsCount(), 2);
  airplane->SetVelocity({5.0f, 0.0f, 0.0f});

  FlyPast(6.0f);
  EXPECT_EQ(tracker->currentSensorsCount(), 1);
  EXPECT_FLOAT_EQ(bloom.intensity, 0.5f);

  FlyPast(9.6f);  // out of the last volume: the picture starts to glow
  EXPECT_EQ(tracker->currentSensorsCount(), 0);
  Frames(60);  // a second later it still glows, and the airplane flies on
  EXPECT_GT(bloom.intensity, 1.5f);
  EXPECT_LT(bloom.threshold, 0.3f);
  EXPECT_GT(airplane->position().x, 14.0f);

  int frames = 0;
  while (airplane->position().x > 1.0f && frames < 120) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 31, 4);  // about 1.5 s of glow in all
  EXPECT_EQ(airplane->position(), vec3(0.0f));
  EXPECT_EQ(airplane->velocity(), vec3(0.0f));
  Frames(2);
  EXPECT_EQ(tracker->currentSensorsCount(), 2);  // counted again by the ordinary enter contacts

  Frames(60);  // the glow fades back to the level's own bloom
  EXPECT_FLOAT_EQ(bloom.intensity, 0.5f);
  EXPECT_FLOAT_EQ(bloom.threshold, 0.8f);
}

// With reduced motion the picture never glows: the airplane flies on for as long, then the veil
// cross-fades in over a quarter of a second, the airplane is put back, and the veil goes as fast.
TEST_F(LevelBoundsTrackerTest, WithReducedMotionTheResetIsAShortCrossFadeWithoutGlow) {
  SettingsStore store(":memory:");
  SettingsStore::SetCurrent(&store);
  AccessSettings::SetReducedMotion(true);
  BloomEffect& bloom = Create("Camera").AddComponent<BloomEffect>();
  bloom.intensity = 0.5f;
  Steps(1);
  airplane->SetVelocity({5.0f, 0.0f, 0.0f});
  FlyPast(9.6f);
  ASSERT_EQ(tracker->currentSensorsCount(), 0);
  int frames = 0, veiled = 0;
  float brightest = 0.0f;
  while (airplane->position().x > 1.0f && frames < 240) {
    Frame();
    ++frames;
    if (tracker->resetFade() > 0.0f) ++veiled;
    brightest = std::max(brightest, bloom.intensity);
  }
  EXPECT_NEAR(frames,
              static_cast<int>((LevelBroundsTracker::REDUCED_MOTION_HOLD +
                                LevelBroundsTracker::REDUCED_MOTION_CROSS_FADE) *
                               60.0f),
              4);
  EXPECT_LE(veiled, 17) << "the veil comes in over a quarter of a second";
  EXPECT_EQ(airplane->position(), vec3(0.0f));
  int clearing = 0;
  while (tracker->resetFade() > 0.0f && clearing < 120) {
    Frame();
    ++clearing;
  }
  EXPECT_LE(clearing, 18);
  EXPECT_FLOAT_EQ(brightest, 0.5f);
  EXPECT_FLOAT_EQ(bloom.intensity, 0.5f);
  SettingsStore::SetCurrent(nullptr);
}

TEST_F(LevelBoundsTrackerTest, WithoutBloomTheResetComesAtOnce) {
  Steps(1);
  airplane->SetVelocity({5.0f, 0.0f, 0.0f});
  FlyPast(9.4f);
  while (tracker->currentSensorsCount() > 0 && airplane->position().x < 12.0f) Frame();
  EXPECT_EQ(airplane->position(), vec3(0.0f));
}

TEST_F(LevelBoundsTrackerTest, OtherTriggersAreNotCounted) {
  SceneObject& pickup = Create("Pickup");
  auto& sphere = pickup.AddComponent<SphereCollider>();
  sphere.SetTrigger(true);
  Steps(1);
  EXPECT_EQ(tracker->currentSensorsCount(), 2);
  pickup.SetActive(false);
  EXPECT_EQ(tracker->currentSensorsCount(), 2);
  EXPECT_EQ(airplane->position(), vec3(0.0f));
}

}  // namespace
