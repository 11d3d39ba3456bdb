#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_test_fixture.h"
#include "population/boid_master.h"
#include "population/boid_unit.h"

namespace {

using namespace engine;

constexpr int kBirdLayer = 3;

class FlockTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    masterObject = &Create("Flock");
    master = &masterObject->AddComponent<BoidMaster>();
    master->searchLayer = 1u << kBirdLayer;
    master->speedVariation = 0.0f;
  }

  // A collider on the birds' layer, optionally flying as a member of the flock.
  SceneObject& Bird(const std::string& name, vec3 position, bool member = true) {
    SceneObject& bird = Create(name);
    bird.SetLayer(kBirdLayer);
    bird.transform().SetPosition(position);
    bird.AddComponent<SphereCollider>().SetRadius(0.5f);
    if (member) bird.AddComponent<BoidUnit>().master = master;
    return bird;
  }

  static float YawDegrees(const vec3& forward) {
    return std::atan2(forward.x, forward.z) * kRadToDeg;
  }

  SceneObject* masterObject = nullptr;
  BoidMaster* master = nullptr;
};

TEST_F(FlockTest, LoneMemberTurnsTowardsTheControllersHeadingAndPlaceAtItsOwnRate) {
  // Only its own collider is found (N = 1): the desired direction is the controller's forward
  // (+z) plus the direction to the controller (-x), 45 degrees to the left.
  SceneObject& bird = Bird("Bird", {10.0f, 0.0f, 0.0f});
  const vec3 start = bird.transform().position();
  const float dt = 1.0f / 60.0f;
  Frame(dt);  // first activation and first flight step

  const float closed = 1.0f - std::exp(-master->rotationCoefficient * dt);
  EXPECT_NEAR(YawDegrees(bird.transform().forward()), -45.0f * closed, 1e-3f);
  // With no speed variation it flies exactly `speed` along its new heading.
  const vec3 moved = bird.transform().position() - start;
  EXPECT_NEAR(glm::length(moved), master->speed * dt, 1e-4f);
  EXPECT_NEAR(glm::dot(glm::normalize(moved), bird.transform().forward()), 1.0f, 1e-5f);
}

TEST_F(FlockTest, SeparationFadesToNothingAtTheNeighbourRadius) {
  // The member at the controller's place, heading +z, a still neighbour to its right at x.
  // N = 2: alignment (0,0,1); cohesion towards (x/2, 0, 0) is (1,0,0); separation pushes -x by
  // 1 - x/10. An instant turn (huge coefficient) makes the heading the desired direction.
  struct Case {
    float neighbourX;
    float push;
  };
  for (const Case c : {Case{10.0f, 0.0f}, Case{5.0f, 0.5f}, Case{2.0f, 0.8f}}) {
    SCOPED_TRACE(c.neighbourX);
    engine.scene().DestroyAll();
    SetUp();
    master->rotationCoefficient = 1e6f;
    master->speed = 0.0f;
    SceneObject& bird = Bird("Bird", {0.0f, 0.0f, 0.0f});
    Bird("Neighbour", {c.neighbourX, 0.0f, 0.0f}, false);
    Frames(2);
    const float expected = std::atan2(1.0f - c.push, 1.0f) * kRadToDeg;
    EXPECT_NEAR(YawDegrees(bird.transform().forward()), expected, 0.05f);
  }
}

TEST_F(FlockTest, WiderNeighbourRadiusMakesFarBirdsCount) {
  master->rotationCoefficient = 1e6f;
  master->speed = 0.0f;
  SceneObject& bird = Bird("Bird", {0.0f, 0.0f, 0.0f});
  Bird("Far", {100.0f, 0.0f, 0.0f}, false);
  Frames(2);
  // Alone, the member already heads where the controller points and lies.
  EXPECT_NEAR(YawDegrees(bird.transform().forward()), 0.0f, 1e-3f);

  master->neighborDistance = 250.0f;
  Frame();
  // Now the far bird counts: separation (-0.6, 0, 0), alignment (0, 0, 1), cohesion (1, 0, 0).
  EXPECT_NEAR(YawDegrees(bird.transform().forward()), std::atan2(0.4f, 1.0f) * kRadToDeg, 0.05f);
}

TEST_F(FlockTest, MemberWithoutLiveControllerStaysPut) {
  SceneObject& bird = Bird("Bird", {3.0f, 4.0f, 5.0f});
  Destroy(*masterObject);
  Frame();  // the controller goes at the end of this frame
  const vec3 position = bird.transform().position();
  const quat rotation = bird.transform().rotation();
  Frames(10);
  EXPECT_EQ(bird.transform().position(), position);
  EXPECT_EQ(bird.transform().rotation(), rotation);
}

// While time stands still (paused) the birds of a flock keep their exact places and turns, and
// each takes its one random draw a frame as in flight.
TEST_F(FlockTest, MembersHoldStillWhileTimeStandsStill) {
  std::vector<SceneObject*> birds;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.8f;
    birds.push_back(&Bird("Bird", {6.0f * std::cos(a), 0.3f * i, 6.0f * std::sin(a)}));
  }
  Frames(20);
  std::vector<mat4> places;
  for (SceneObject* bird : birds) places.push_back(bird->transform().localToWorld());
  Time::SetTimeScale(0.0f);
  Random::Seed(99);
  Frames(200);
  const float next = Random::Value();
  for (size_t i = 0; i < birds.size(); ++i) {
    EXPECT_EQ(birds[i]->transform().localToWorld(), places[i]) << "bird " << i;
  }
  Random::Seed(99);
  for (size_t i = 0; i < 200 * birds.size(); ++i) Random::Value();
  EXPECT_EQ(next, Random::Value()) << "one draw a frame per bird";
}

TEST_F(FlockTest, MemberWithNoColliderFoundStillFollowsTheController) {
  SceneObject& bird = Bird("Bird", {10.0f, 0.0f, 0.0f});
  bird.SetLayer(0);  // not on the searched layers: nothing is found
  master->rotationCoefficient = 1e6f;
  master->speed = 0.0f;
  Frames(2);
  const vec3 forward = bird.transform().forward();
  EXPECT_FALSE(std::isnan(forward.x));
  EXPECT_NEAR(YawDegrees(forward), -45.0f, 0.05f);
}

TEST_F(FlockTest, SpeedJittersAroundTheMeanWithinTheVariation) {
  master->speedVariation = 0.5f;
  master->rotationCoefficient = 0.0f;  // keep flying straight
  SceneObject& bird = Bird("Bird", {0.0f, 0.0f, 0.0f});
  Frame();
  float lowest = 1e9f, highest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    const vec3 before = bird.transform().position();
    Frame();
    const float v = glm::length(bird.transform().position() - before) * 60.0f;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // The noise lies in about [0, 1], so the bounds get a little slack.
  EXPECT_GE(lowest, master->speed * 0.45f);
  EXPECT_LE(highest, master->speed * 1.55f);
  EXPECT_GT(highest - lowest, 0.1f);
}

TEST_F(FlockTest, SpawnPlacesMembersBesideTheControllerUnderItsParent) {
  SceneObject& flocks = Create("Flocks");
  flocks.transform().SetPosition({100.0f, 0.0f, 0.0f});
  masterObject->transform().SetParent(&flocks.transform());
  masterObject->transform().SetPosition({100.0f, 50.0f, 0.0f});
  master->spawnRadius = 20.0f;
  master->boidPrefab = Template{"Bird", [](Scene& scene) -> SceneObject& {
                                  SceneObject& bird = scene.CreateObject("Bird");
                                  bird.AddComponent<BoidUnit>();
                                  return bird;
                                }};
  for (int i = 0; i < 20; ++i) {
    SceneObject* member = master->Spawn();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->transform().parent(), &flocks.transform());
    EXPECT_EQ(member->GetComponent<BoidUnit>()->master.get(), master);
    EXPECT_LE(glm::distance(member->transform().position(), vec3(100.0f, 50.0f, 0.0f)),
              20.0f + 1e-3f);
    // A quarter of the way towards a random rotation: never more than 45 degrees off.
    EXPECT_GT(std::abs(glm::dot(member->transform().rotation(), quat(1, 0, 0, 0))),
              std::cos(45.0f * kDegToRad / 2.0f) - 1e-4f);
  }

  // A controller at the top of the scene leaves its members there too.
  masterObject->transform().SetParent(nullptr);
  SceneObject* member = master->Spawn({1.0f, 2.0f, 3.0f});
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->transform().parent(), nullptr);
  EXPECT_EQ(member->transform().position(), vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
