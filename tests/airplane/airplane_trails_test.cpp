/*
 * Checks how AirplaneTrails clears, hides and shows again the trails below its container. Clearing
 * reaches active trails only, so whether points survive depends on the order of deactivating and
 * clearing.
 */
#include "airplane/airplane_trails.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using namespace engine;

class AirplaneTrailsTest : public test::EngineTest {
 protected:
  // The airplane flies along x for a few frames, leaving points on both wing-tip trails.
  void SetUp() override {
    SceneObject& airplane = Create("Airplane");
    trails = &airplane.AddComponent<AirplaneTrails>();
    container = &Create("Trails", &airplane.transform());
    trails->trailsContainer = container;
    left = &Create("Left", &container->transform()).AddComponent<TrailRenderer>();
    right = &Create("Right", &container->transform()).AddComponent<TrailRenderer>();
    for (int i = 0; i < 5; ++i) {
      airplane.transform().Translate({1.0f, 0.0f, 0.0f});
      Frame();
    }
    // Stops the test here if no trail was laid, since the later checks for empty trails would
    // otherwise pass for nothing.
    ASSERT_GE(left->points().size(), 5u);
  }

  AirplaneTrails* trails = nullptr;
  SceneObject* container = nullptr;
  TrailRenderer* left = nullptr;
  TrailRenderer* right = nullptr;
};

TEST_F(AirplaneTrailsTest, ClearReachesOnlyTrailsThatAreStillActive) {
  right->sceneObject().SetActive(false);
  trails->ClearTrails();
  EXPECT_TRUE(left->points().empty());
  EXPECT_FALSE(right->points().empty());
}

TEST_F(AirplaneTrailsTest, DeactivateThenClearAsTheCrashDoes) {
  trails->DeactivateTrails();
  EXPECT_FALSE(container->activeSelf());
  trails->ClearTrails();  // the container is inactive now: its trails keep their points
  EXPECT_FALSE(left->points().empty());
  trails->ActivateTrails();
  EXPECT_TRUE(left->isActiveAndEnabled());
  // The points kept through the inactive spell are still there after reactivation, and this second
  // call removes them.
  trails->ClearTrails();
  EXPECT_TRUE(left->points().empty());
  EXPECT_TRUE(right->points().empty());
}

TEST_F(AirplaneTrailsTest, UnassignedContainerIsSkipped) {
  trails->trailsContainer = nullptr;
  trails->DeactivateTrails();
  trails->ClearTrails();
  trails->ActivateTrails();
  // Without a container the clear finds no trails, although both still hang below the airplane.
  EXPECT_FALSE(left->points().empty());
}

}  // namespace
