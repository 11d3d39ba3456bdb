#include "population/create_pickups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "population/star_container.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

Template Named(const std::string& name) {
  // The lambda captures the name by value because the template outlives this call. Each object
  // carries its template's name, which is how Copies tells the kinds apart.
  return Template{name, [name](Scene& scene) -> SceneObject& { return scene.CreateObject(name); }};
}

class CreatePickupsTest : public test::EngineTest {
 protected:
  void SetUp() override { SettingsStore::SetCurrent(&store); }
  void TearDown() override {
    // The base tears down while the store is still current; the pointer is cleared afterwards,
    // before the store member is destroyed.
    test::EngineTest::TearDown();
    SettingsStore::SetCurrent(nullptr);
  }

  // The level start controller's part: the stored level and a fresh game model.
  void StartLevel(int level) {
    // Stored first, so that the level is in place when InitGame runs.
    Settings::SetInt(GameModel::LEVEL, level);
    GameModel::InitGame();
  }

  CreatePickups& Spawner(vec3 position = vec3(0.0f)) {
    SceneObject& object = Create("Pickups");
    object.transform().SetPosition(position);
    CreatePickups& spawner = object.AddComponent<CreatePickups>();
    spawner.pickups = {Named("Kind0"), Named("Kind1"), Named("Kind2")};
    spawner.fuel = Named("Fuel");
    return spawner;
  }

  // A position marker at `position`, registered when first activated.
  SceneObject& Marker(vec3 position) {
    SceneObject& marker = Create("Marker");
    marker.transform().SetPosition(position);
    marker.AddComponent<StarContainer>().starPos = &marker.transform();
    return marker;
  }

  static std::map<std::string, int> Copies(const CreatePickups& spawner) {
    std::map<std::string, int> counts;
    for (const Transform* child : spawner.transform().children())
      ++counts[child->sceneObject().name()];
    return counts;
  }

  SettingsStore store{":memory:"};
};

TEST_F(CreatePickupsTest, KindsFollowTheLevelAndComeATenthOfASecondAfterStart) {
  struct Case {
    int level;
    std::map<std::string, int> copies;
  };
  const Case cases[] = {
      {0, {{"Kind0", 8}, {"Fuel", 8}}},
      {2, {{"Kind0", 8}, {"Kind1", 8}, {"Fuel", 8}}},
      {4, {{"Kind0", 8}, {"Kind1", 8}, {"Kind2", 8}, {"Fuel", 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine.scene().DestroyAll();
    StartLevel(c.level);
    CreatePickups& spawner = Spawner();
    // At 60 frames a second the delay of 0.1 s is 6 frames. The checks stand at 5 and 7, clear of
    // the frame where rounding could decide.
    Frames(5);  // 0.083 s
    EXPECT_EQ(spawner.transform().childCount(), 0u);
    Frames(2);
    EXPECT_EQ(Copies(spawner), c.copies);
    Frames(30);
    EXPECT_EQ(Copies(spawner), c.copies);  // once only
  }
}

// The fuel pickups grow in number with the level, up to a cap: a huge stored level costs a flight
// no more than level 50 does.
TEST_F(CreatePickupsTest, FuelCopiesGrowWithTheLevelUpToACap) {
  for (const int level : {30, 100000, GameModel::MAX_LEVEL}) {
    SCOPED_TRACE(level);
    engine.scene().DestroyAll();
    StartLevel(level);
    CreatePickups& spawner = Spawner();
    Frames(7);
    // The bound is strict because the integer Range leaves out its upper end: at level 30 the
    // largest draw is 29.
    EXPECT_LT(Copies(spawner)["Fuel"], std::min(level, CreatePickups::MAX_FUEL_PICKUPS));
    EXPECT_LE(spawner.transform().childCount(), 4u * 8u + CreatePickups::MAX_FUEL_PICKUPS);
  }
}

TEST_F(CreatePickupsTest, KindWithNoQuotaIsStillSpawnedOnceItsLevelIsReached) {
  StartLevel(7);
  // Set after StartLevel, so that InitGame cannot replace these quotas. Kinds 1 and 2 need none,
  // yet both are expected in full.
  GameModel::NeededPickups = {1, 0, 0};
  CreatePickups& spawner = Spawner();
  Frames(7);
  EXPECT_EQ(Copies(spawner)["Kind1"], 8);
  EXPECT_EQ(Copies(spawner)["Kind2"], 8);
}

TEST_F(CreatePickupsTest, CopiesAreScatteredInTheCubeAroundTheSpawner) {
  StartLevel(4);
  CreatePickups& spawner = Spawner({1000.0f, 50.0f, -300.0f});
  spawner.radius = 40.0f;
  Frames(7);
  // Three kinds and the fuel, 8 copies each.
  ASSERT_EQ(spawner.transform().childCount(), 32u);
  vec3 lowest(1e9f), highest(-1e9f);
  for (const Transform* child : spawner.transform().children()) {
    const vec3 offset = child->position() - vec3(1000.0f, 50.0f, -300.0f);
    lowest = glm::min(lowest, offset);
    highest = glm::max(highest, offset);
    // The quaternion constructor takes w first, so this is the identity: copies are not turned.
    EXPECT_EQ(child->rotation(), quat(1, 0, 0, 0));
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(lowest[axis], -40.0f);
    EXPECT_LE(highest[axis], 40.0f);
    // More than half of the cube's side of 80 on each axis.
    EXPECT_GT(highest[axis] - lowest[axis], 40.0f);  // spread out, not bunched
  }
}

// The flatter scatter and the box near the take-off: copy 0 of each kind with a quota (level 4
// asks for kinds 0 and 2, not 1) lies in the box, the rest in the flat scatter, and the draws stay
// three a copy, so the layout after the box is the one a spawner without it gives.
TEST_F(CreatePickupsTest, TheFirstCopyOfEveryNeededKindLiesInTheFirstCopyBox) {
  StartLevel(4);
  GameModel::NeededPickups = {2, 0, 1};
  const vec3 box{0.0f, 20.0f, -500.0f};
  Random::Seed(11);
  CreatePickups& spawner = Spawner();
  spawner.radius = 100.0f;
  spawner.heightRadius = 10.0f;
  spawner.firstCopyBox = CreatePickups::Box{box, {5.0f, 2.0f, 5.0f}};
  Frames(7);
  std::map<std::string, int> seen;
  std::vector<vec3> withBox;
  for (const Transform* child : spawner.transform().children()) {
    const std::string& name = child->sceneObject().name();
    const bool first = seen[name]++ == 0;
    const vec3 at = child->position();
    withBox.push_back(at);
    SCOPED_TRACE(name + " copy " + std::to_string(seen[name] - 1));
    if (first && (name == "Kind0" || name == "Kind2")) {
      EXPECT_LE(std::abs(at.x - box.x), 5.0f);
      EXPECT_LE(std::abs(at.y - box.y), 2.0f);
      EXPECT_LE(std::abs(at.z - box.z), 5.0f);
    } else {
      EXPECT_LE(std::abs(at.y), 10.0f);
      EXPECT_LE(std::max(std::abs(at.x), std::abs(at.z)), 100.0f);
    }
  }
  engine.scene().DestroyAll();
  Frame();

  StartLevel(4);
  GameModel::NeededPickups = {2, 0, 1};
  Random::Seed(11);
  CreatePickups& plain = Spawner();
  plain.radius = 100.0f;
  plain.heightRadius = 10.0f;
  Frames(7);
  ASSERT_EQ(plain.transform().childCount(), withBox.size());
  // Spawn order: eight of kind 0, eight of kind 1, eight of kind 2, then the fuel.
  size_t i = 0;
  for (const Transform* child : plain.transform().children()) {
    if (i != 0 && i != 16) {
      EXPECT_EQ(child->position(), withBox[i]) << i;
    }
    ++i;
  }
}

TEST_F(CreatePickupsTest, SameSeedAndLevelGiveTheSameLayout) {
  std::vector<vec3> layouts[2];
  for (std::vector<vec3>& layout : layouts) {
    engine.scene().DestroyAll();
    StartLevel(12);
    CreatePickups& spawner = Spawner();
    Frames(6);
    // Seeded after the sixth frame, because the spawn comes in the seventh and its draws must be
    // the first ones taken from this seed.
    Random::Seed(77);
    Frame();
    for (const Transform* child : spawner.transform().children())
      layout.push_back(child->position());
  }
  EXPECT_EQ(layouts[0], layouts[1]);
  // Three kinds of 8 make 24, and at least one fuel copy is added. This also rules out two empty
  // layouts that would compare as equal.
  EXPECT_GT(layouts[0].size(), 24u);
}

TEST_F(CreatePickupsTest, LateFuelCopiesTakeTheLastUsableMarkers) {
  // A seed whose first draw, the fuel count at level 20, is 14: copies 12 to 14 go to markers.
  uint64_t seed = 0;
  for (;; ++seed) {
    Random::Seed(seed);
    if (Random::Range(1, 20) == 14) break;
  }
  StartLevel(20);
  std::vector<SceneObject*> markers;
  // Heights run from 1000 to 1050 in list order, so a copy's height tells which marker it took and
  // sets it apart from the copies scattered around the origin.
  for (int i = 0; i < 6; ++i) markers.push_back(&Marker({0.0f, 1000.0f + 10.0f * float(i), 0.0f}));
  CreatePickups& spawner = Spawner();
  Frame();
  ASSERT_EQ(GameModel::PickupPositions.size(), 6u);
  Destroy(*markers[4]);  // gone before the spawn: skipped, and left in the list
  Frames(5);
  // One frame and five more have passed, so the next frame spawns and its first draw is the 14
  // searched for above.
  Random::Seed(seed);
  Frame();

  std::vector<float> onMarkers;
  int fuel = 0;
  for (const Transform* child : spawner.transform().children()) {
    if (child->sceneObject().name() != "Fuel") continue;
    ++fuel;
    if (child->position().y >= 1000.0f) onMarkers.push_back(child->position().y);
  }
  EXPECT_EQ(fuel, 14);
  // Markers are taken from the end of the list: copy 12 gets index 5 at 1050, copy 13 passes over
  // the destroyed index 4 and gets 1030, and copy 14 gets 1020. Each marker used leaves the list.
  EXPECT_EQ(onMarkers, (std::vector<float>{1050.0f, 1030.0f, 1020.0f}));
  // Left: the first marker (never taken), the second, and the destroyed one.
  ASSERT_EQ(GameModel::PickupPositions.size(), 3u);
  EXPECT_EQ(GameModel::PickupPositions[0].get(), &markers[0]->transform());
  EXPECT_EQ(GameModel::PickupPositions[1].get(), &markers[1]->transform());
  // The entry stays in the list but tests false, since its object is gone.
  EXPECT_FALSE(GameModel::PickupPositions[2]);
}

TEST_F(CreatePickupsTest, LoneMarkerIsNeverUsed) {
  uint64_t seed = 0;
  for (;; ++seed) {
    Random::Seed(seed);
    // A count of 20 or more goes well past copy 12, the first to take a marker in the test above,
    // so the marker is left alone for being the only one and not for want of late copies.
    if (Random::Range(1, 30) >= 20) break;
  }
  StartLevel(30);
  Marker({0.0f, 5000.0f, 0.0f});
  CreatePickups& spawner = Spawner();
  Frames(6);
  Random::Seed(seed);
  Frame();
  for (const Transform* child : spawner.transform().children())
    EXPECT_LT(child->position().y, 5000.0f);
  EXPECT_EQ(GameModel::PickupPositions.size(), 1u);
}

// Prepares the game model when first activated, as the level start controller does.
class ModelInitialiser : public Component {
 protected:
  void OnFirstActivated() override { GameModel::InitGame(); }
};

TEST_F(CreatePickupsTest, MarkersRegisterAfterTheModelIsPreparedWhicheverComesFirst) {
  Settings::SetInt(GameModel::LEVEL, 5);
  // The list is static and may still hold entries from an earlier test.
  GameModel::PickupPositions.clear();
  SceneObject& before = Marker(vec3(1.0f));
  Create("Level").AddComponent<ModelInitialiser>();
  SceneObject& after = Marker(vec3(2.0f));
  Frame();
  ASSERT_EQ(GameModel::PickupPositions.size(), 2u);
  // Both markers are listed, in order of creation, though one was created before the object that
  // prepares the model and one after it.
  EXPECT_EQ(GameModel::PickupPositions[0].get(), &before.transform());
  EXPECT_EQ(GameModel::PickupPositions[1].get(), &after.transform());
}

TEST_F(CreatePickupsTest, LogsTheLevelAndQuotas) {
  StartLevel(3);
  GameModel::NeededPickups = {2, 1, 0};
  Marker(vec3(0.0f));
  Spawner();
  // Capturing starts after the setup, so the exact comparison below covers only what the frames
  // log.
  LogCapture log;
  Frames(7);
  const std::vector<std::string> expected = {"LEVEL = 3",
                                             "_pickups[1]",
                                             "_pickups[2]",
                                             " GameModel.PickupPositions.Count = 1",
                                             " GameModel.NeededPickups[0] = 2",
                                             " GameModel.NeededPickups[1] = 1",
                                             " GameModel.NeededPickups[2] = 0"};
  std::vector<std::string> logged;
  for (const LogCapture::Line& line : log.lines()) logged.push_back(line.message);
  EXPECT_EQ(logged, expected);
}

TEST_F(CreatePickupsTest, MissingTemplateIsReportedAndTheOthersStillCome) {
  StartLevel(0);
  CreatePickups& spawner = Spawner();
  spawner.fuel = Template{};
  // The empty template has nothing to build with, but it keeps its name for the error message to
  // quote.
  spawner.fuel.name = "Fuel";
  LogCapture log;
  Frames(7);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "CreatePickups: pickup template \"Fuel\" is missing; none placed"));
  EXPECT_EQ(Copies(spawner), (std::map<std::string, int>{{"Kind0", 8}}));
}

}  // namespace
