/*
 * Runs ObstaclesGenerator for a few frames in a test scene and inspects the children it leaves
 * under its own transform. The level it works for comes from a settings store that each test
 * starts at 3. A new generator fills itself by its second frame; after that a test changes the
 * stored level, calls Init on the generator or on a root above it, and steps frames again before
 * looking.
 */
#include "population/obstacles_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "population/obstacle_generator_root.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The lambda holds its own copy of the name, so the template stays usable after the argument is
// gone. The created object carries nothing but that name, which is how a test tells which template
// was picked.
Template Named(const std::string& name) {
  return Template{name, [name](Scene& scene) -> SceneObject& { return scene.CreateObject(name); }};
}

class ObstaclesGeneratorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    SettingsStore::SetCurrent(&store);
    Settings::SetInt(GameModel::LEVEL, 3);
  }
  void TearDown() override {
    // The base tears down while the store is still current. The pointer is then cleared, because
    // the store is a member of this fixture and dies with it.
    test::EngineTest::TearDown();
    SettingsStore::SetCurrent(nullptr);
  }

  ObstaclesGenerator& Generator(const std::string& name = "Obstacles",
                                Transform* parent = nullptr) {
    ObstaclesGenerator& generator = Create(name, parent).AddComponent<ObstaclesGenerator>();
    generator.obstaclesPrefabs = {Named("Rock"), Named("Balloon"), Named("Tower")};
    return generator;
  }

  // Compares children by identity, whatever their order, so a regenerated set differs from the old
  // one even when the names and the count agree.
  static std::set<const Transform*> Children(const ObstaclesGenerator& generator) {
    return {generator.transform().children().begin(), generator.transform().children().end()};
  }

  SettingsStore store{":memory:"};
};

TEST_F(ObstaclesGeneratorTest, FillsTheCubeAroundTheWorldOriginWithWholeCoordinates) {
  ObstaclesGenerator& generator = Generator();
  generator.Count = 600;
  generator.transform().SetPosition({500.0f, 500.0f, 500.0f});  // away from the origin
  Frame();
  EXPECT_EQ(generator.transform().childCount(), 0u);  // waits its delay
  Frame();
  ASSERT_EQ(generator.transform().childCount(), 600u);

  std::set<std::string> kinds;
  // Both start outside the expected range, so the first coordinate replaces them. Pooling the axes
  // gives 600 * 3 = 1800 values over the 120 whole numbers from -60 to 59, enough to expect both
  // ends to turn up. Children placed around the generator would lie near 500 instead.
  int lowest = 1000, highest = -1000;
  for (const Transform* child : generator.transform().children()) {
    kinds.insert(child->sceneObject().name());
    for (int axis = 0; axis < 3; ++axis) {
      const float v = child->position()[axis];
      EXPECT_EQ(v, std::floor(v));
      lowest = std::min(lowest, int(v));
      highest = std::max(highest, int(v));
    }
    EXPECT_EQ(child->rotation(), quat(1, 0, 0, 0));
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Rock", "Balloon", "Tower"}));
  EXPECT_EQ(lowest, -60);
  EXPECT_EQ(highest, 59);
}

TEST_F(ObstaclesGeneratorTest, RegeneratesOnlyWhenTheStoredLevelChanges) {
  ObstaclesGenerator& generator = Generator();
  Frames(2);
  const auto first = Children(generator);
  ASSERT_EQ(first.size(), 60u);
  EXPECT_EQ(generator.currentLevel(), 3);

  generator.Init();
  // One frame more than the first filling took, so a late regeneration would show.
  Frames(3);
  EXPECT_EQ(Children(generator), first);

  Settings::SetInt(GameModel::LEVEL, 4);
  generator.Init();
  Frames(2);
  const auto second = Children(generator);
  EXPECT_EQ(second.size(), 60u);
  for (const Transform* child : second) EXPECT_EQ(first.count(child), 0u);

  // Count 0 only clears.
  generator.Count = 0;
  // The level has to change as well: with the same level Init would leave the 60 children
  // standing.
  Settings::SetInt(GameModel::LEVEL, 5);
  generator.Init();
  Frames(2);
  EXPECT_EQ(generator.transform().childCount(), 0u);
}

TEST_F(ObstaclesGeneratorTest, RootAsksTheActiveGeneratorsOnItAndBelowIt) {
  // A generator clears all its direct children, so generators sit beside each other, never
  // under one another.
  ObstaclesGenerator& alone = Generator("Alone");
  ObstacleGeneratorRoot& aloneRoot = alone.sceneObject().AddComponent<ObstacleGeneratorRoot>();
  SceneObject& sky = Create("Sky");
  ObstacleGeneratorRoot& root = sky.AddComponent<ObstacleGeneratorRoot>();
  ObstaclesGenerator& child = Generator("Child", &sky.transform());
  SceneObject& group = Create("Group", &sky.transform());
  ObstaclesGenerator& nested = Generator("Nested", &group.transform());
  ObstaclesGenerator& off = Generator("Off", &sky.transform());
  ObstaclesGenerator& outside = Generator("Outside");
  Frames(2);
  // Switched off only after it has filled itself for level 3, so a later 9 could come only from
  // the root reaching an inactive generator.
  off.sceneObject().SetActive(false);

  Settings::SetInt(GameModel::LEVEL, 9);
  aloneRoot.Init();
  root.Init();
  Frames(2);
  for (ObstaclesGenerator* g : {&alone, &child, &nested}) {
    EXPECT_EQ(g->currentLevel(), 9) << g->name();
    EXPECT_EQ(g->transform().childCount(), 60u) << g->name();
  }
  EXPECT_EQ(off.currentLevel(), 3);
  EXPECT_EQ(outside.currentLevel(), 3);
}

TEST_F(ObstaclesGeneratorTest, NoTemplatesIsReportedNotRead) {
  LogCapture log;
  ObstaclesGenerator& generator = Create("Empty").AddComponent<ObstaclesGenerator>();
  Frames(2);
  EXPECT_EQ(generator.transform().childCount(), 0u);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "ObstaclesGenerator on \"Empty\" has no obstacle templates"));
}

}  // namespace
