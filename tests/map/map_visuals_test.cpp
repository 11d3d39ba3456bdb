#include "map/map_visuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "map/map_camera_random_rotate.h"
#include "map/map_registry.h"
#include "map_fixture.h"

namespace {

using engine::vec3;

// The first `count` float draws of the generator seeded with `seed`.
std::vector<float> Draws(uint64_t seed, int count) {
  engine::Random::Seed(seed);
  std::vector<float> draws;
  for (int i = 0; i < count; ++i) draws.push_back(engine::Random::Value());
  return draws;
}

// A seed whose first draws satisfy `wanted`.
uint64_t SeedWhere(int count, const std::function<bool(const std::vector<float>&)>& wanted) {
  for (uint64_t seed = 1;; ++seed) {
    if (wanted(Draws(seed, count))) return seed;
  }
}

class MapVisualsTest : public test::MapTest {
 protected:
  // Runs the destination search from `current` with the generator seeded `seed`; returns the
  // result and how many floats it drew (found by the draw that comes next).
  std::pair<int, int> Search(int current, uint64_t seed) {
    GameModel::SetCurrentPoint(current);
    engine::Random::Seed(seed);
    const int result = map->GetNewDestinationPoint();
    const float next = engine::Random::Value();
    const std::vector<float> draws = Draws(seed, 64);
    int used = 0;
    while (used < 64 && draws[static_cast<size_t>(used)] != next) ++used;
    return {result, used};
  }
  MapVisuals* map = nullptr;
};

TEST_F(MapVisualsTest, InitLabelsEveryPointOnceAndHidesThePlaceholders) {
  map = &BuildMap({{0, 0, 0}, {3, 0, 1}, {-4, 0, 2}}, false);
  map->Init();
  map->Init();
  Frame();  // the first set of labels goes at the end of the frame
  ASSERT_EQ(map->Markers.size(), 3u);
  EXPECT_EQ(MarkerObjects(), 3);
  for (size_t i = 0; i < 3; ++i) {
    const Marker& marker = *map->Markers[i];
    EXPECT_EQ(marker.label->text, MapRegistry::DestinationNames[i]);
    EXPECT_EQ(marker.label->sortingOrder, 2);
    EXPECT_FALSE(marker.bgSquare->sceneObject().activeSelf());
    EXPECT_EQ(marker.transform().parent(), &map->transform());
    EXPECT_EQ(marker.transform().position(), map->points[i]->position());
    EXPECT_FALSE(map->points[i]->sceneObject().activeSelf());
  }
  EXPECT_TRUE(MapVisuals::ShowingMap);

  map->EnablePointBG(1);
  EXPECT_TRUE(map->Markers[1]->bgSquare->sceneObject().activeSelf());
  engine::LogCapture log;
  map->EnablePointBG(3);
  map->EnablePointBG(-1);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(MapVisualsTest, WithNothingWithinNineUnitsTheAnswerIsZero) {
  map = &BuildMap({{0, 0, 0}, {20, 0, 0}, {-9, 0, 0}, {0, 0, 9}}, false);
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    EXPECT_EQ(Search(1, seed).first, 0) << seed;
    EXPECT_EQ(Search(0, seed).first, 0) << seed;  // which is the current point itself
  }
}

TEST_F(MapVisualsTest, ASinglePointIsExaminedOnlyByTheAscendingPasses) {
  map = &BuildMap({{0, 0, 0}}, false);
  const uint64_t west = SeedWhere(1, [](auto& d) { return d[0] <= 0.5f; });
  engine::LogCapture westLog;
  EXPECT_EQ(Search(0, west), std::make_pair(0, 1));
  EXPECT_EQ(westLog.Count("dist = 0"), 0u);

  const uint64_t east = SeedWhere(1, [](auto& d) { return d[0] > 0.5f; });
  engine::LogCapture eastLog;
  // Passes 1 and 2 each flip a coin for index 0 (distance 0), then reject it as the current one.
  EXPECT_EQ(Search(0, east), std::make_pair(0, 3));
  EXPECT_EQ(eastLog.Count("dist = 0"), 2u);
}

TEST_F(MapVisualsTest, TheDrawsComeInTheOrderOfThePassesAndTheirTests) {
  // Current point 0; point 1 lies 5 units east, point 2 exactly 6 west, point 3 exactly 9 west.
  map = &BuildMap({{0, 0, 0}, {5, 0, 0}, {-6, 0, 0}, {-9, 0, 0}}, false);

  // East, pass 1: coins for 0 and 1; 1 wins its coin and is taken.
  uint64_t seed = SeedWhere(3, [](auto& d) { return d[0] > 0.5f && d[2] > 0.5f; });
  EXPECT_EQ(Search(0, seed), std::make_pair(1, 3));

  // East: 1 loses its coin in pass 1 and wins it in pass 2.
  seed = SeedWhere(5, [](auto& d) { return d[0] > 0.5f && d[2] <= 0.5f && d[4] > 0.5f; });
  EXPECT_EQ(Search(0, seed), std::make_pair(1, 5));

  // East: 1 loses both coins; pass 3 takes a west point under 9 (2, at 6) without a coin.
  seed = SeedWhere(5, [](auto& d) { return d[0] > 0.5f && d[2] <= 0.5f && d[4] <= 0.5f; });
  EXPECT_EQ(Search(0, seed), std::make_pair(2, 6));  // pass 2 flipped a coin for 2 as well

  // West, pass 1: 3 (9 away) and 2 (exactly 6) fail the distance, 1 is east: its coin is flipped
  // and then it is turned down; pass 2 from the top: 2 at 6 < 8 wins its coin.
  seed = SeedWhere(4, [](auto& d) { return d[0] <= 0.5f && d[2] > 0.5f; });
  EXPECT_EQ(Search(0, seed), std::make_pair(2, 3));

  // West: every coin lost; pass 3 takes the first under 9 from the top: 2 (3 is exactly 9).
  seed = SeedWhere(4, [](auto& d) { return d[0] <= 0.5f && d[2] <= 0.5f && d[3] <= 0.5f; });
  EXPECT_EQ(Search(0, seed), std::make_pair(2, 4));
}

TEST_F(MapVisualsTest, EveryExaminedIndexLogsItsDistance) {
  map = &BuildMap({{0, 0, 0}, {3, 0, 4}}, false);
  const uint64_t seed = SeedWhere(3, [](auto& d) { return d[0] > 0.5f && d[2] > 0.5f; });
  engine::LogCapture log;
  Search(0, seed);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].message, "dist = 0");
  EXPECT_EQ(log.lines()[1].message, "dist = 5");
}

TEST_F(MapVisualsTest, AStartPointCanBeAnyIndex) {
  map = &BuildMap({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(map->GetNewStartPoint());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(MapVisualsTest, TheCameraVisitsThePilotThenTheDestinationThenTheFlightStarts) {
  GameModel::SetCurrentPoint(0);
  GameModel::SetDestinationPoint(1);
  map = &BuildMap({{4, 0, 0}, {4, 0, 6}});
  Frame();
  ASSERT_TRUE(map->movingToCurrent());
  EXPECT_FALSE(map->circleArrow->sceneObject().activeSelf());

  // 4 units at 2 per second: within 1 unit after 1.5 s, then more than 2 s of waiting.
  Frames(60);
  EXPECT_NEAR(map->cameraPivot->position().x, 2.0f, 0.05f);
  // Within a unit from the 91st frame of the move on; 119 frames of waiting are not enough.
  Frames(148);
  EXPECT_TRUE(map->movingToCurrent());
  EXPECT_NEAR(map->timer(), 119.0f / 60.0f, 0.001f);
  Frames(6);
  ASSERT_TRUE(map->movingToDestination());
  EXPECT_EQ(map->timer(), 0.0f);
  // The camera zoomed toward its goal at the same 2 units per second.
  EXPECT_NEAR(glm::distance(map->mapCameraTransform->localPosition(), vec3(0, 20, -10)),
              2.0f * 215.0f / 60.0f, 0.01f);
  EXPECT_TRUE(map->circleArrow->sceneObject().activeSelf());
  EXPECT_NEAR(glm::distance(map->circleArrow->position(), vec3(4, 0, 6)), 0.0f, 1e-4f);
  // It looked from the destination back at the pilot's point (yaw 180), then lay flat.
  EXPECT_NEAR(std::abs(glm::dot(map->circleArrow->rotation(), engine::EulerDegrees({90, 180, 90}))),
              1.0f, 1e-4f);
  EXPECT_EQ(map->Markers[1]->bgSquare->color, engine::Color(0, 1, 0, 1));

  Frames(60 * 5);
  EXPECT_EQ(engine.activeSceneName(), "Gameplay1");
  EXPECT_TRUE(GameModel::GameStarted);
  EXPECT_FALSE(MapVisuals::ShowingMap);
}

TEST_F(MapVisualsTest, WithTheMapSkippedTheFlightLoadsAfterATenthOfASecond) {
  GameModel::NeedShowMap = false;
  GameModel::SetCurrentPoint(0);
  GameModel::SetDestinationPoint(1);
  BuildMap({{4, 0, 0}, {4, 0, 6}});
  Frames(6);  // 0.1 s
  EXPECT_NE(engine.activeSceneName(), "Gameplay1");
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "Gameplay1");
}

TEST_F(MapVisualsTest, NoMoveStartsWithoutACurrentPoint) {
  map = &BuildMap({{4, 0, 0}});
  Frames(60);
  EXPECT_FALSE(map->movingToCurrent());
  EXPECT_EQ(map->cameraPivot->position(), vec3(0.0f));
  GameModel::SetCurrentPoint(0);
  map->StartActionMoveToCurrent();
  map->SetBikePositionVisuals();
  EXPECT_TRUE(map->movingToCurrent());
  EXPECT_EQ(map->mapPositionVisuals->transform().position(), vec3(4, 0, 0));
}

TEST_F(MapVisualsTest, TheSpinnerTurnsAtItsDrawnRate) {
  auto& spinner = Create("Spinner").AddComponent<MapCameraRandomRotate>();
  Frame();
  const vec3 speed = spinner.speed;
  EXPECT_GE(speed.x, 0.0f);
  EXPECT_LE(speed.x, 10.0f);
  EXPECT_LE(speed.y, 5.0f);
  EXPECT_LE(speed.z, 15.0f);
  EXPECT_GT(speed.x + speed.y + speed.z, 0.0f);
  engine::Transform& probe = Create("Probe").transform();
  probe.SetRotation(spinner.transform().rotation());
  Frame();
  probe.Rotate(speed / 60.0f);
  EXPECT_NEAR(std::abs(glm::dot(spinner.transform().rotation(), probe.rotation())), 1.0f, 1e-6f);
}

}  // namespace
