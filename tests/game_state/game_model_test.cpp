/*
 * Checks the game's static model: the values it reads from and writes to the current settings
 * store, the pickup quotas InitGame draws for a level, and the test for a finished level. Each
 * test gets an in-memory store of its own, made current before the test body and cleared after it.
 * The quotas, counts and fuel are static and outlive a test, so a test sets the level and calls
 * InitGame, or assigns the fields, before reading them.
 */
#include "game_state/game_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/settings_store.h"

namespace {

class GameModelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetCurrent(&store); }
  // The store is a member of the fixture and dies with it, so the global pointer must be cleared
  // first.
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }
  engine::SettingsStore store{":memory:"};
};

TEST_F(GameModelTest, NothingStoredGivesTheDefaultsAndTheFirstFlightsQuota) {
  EXPECT_EQ(GameModel::Level(), 0);
  EXPECT_EQ(GameModel::LocationName(), "aaaaaaaaa");
  EXPECT_EQ(GameModel::DestinationPoint(), -1);
  EXPECT_EQ(GameModel::CurrentPoint(), -1);
  EXPECT_EQ(GameModel::LastDestinationLevel(), -1);
  GameModel::InitGame();
  EXPECT_EQ(GameModel::NeededPickups, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(GameModel::CurrentPickups, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(GameModel::PickupsStartLevels, (std::array<int, 3>{0, 2, 4}));
  EXPECT_TRUE(GameModel::PickupPositions.empty());

  GameModel::SetLevel(6);
  GameModel::SetLocationName("Dalry");
  // Read from the store itself, not through GameModel, to show that the setters write through.
  EXPECT_EQ(store.GetInt("LEVEL"), 6);
  EXPECT_EQ(store.GetString("LOCATION_NAME"), "Dalry");
}

// A damaged or edited store: a negative level reads as 0 (so that its quotas can be met), one
// past the largest as the largest, each logged once however often it is read.
TEST_F(GameModelTest, StoredLevelsOutsideTheirRangeAreReadAsTheNearestSoundOne) {
  const std::pair<int, int> cases[] = {
      {-1, 0},
      {-2147483647 - 1, 0},
      {2147483647, GameModel::MAX_LEVEL},
      {536870912, GameModel::MAX_LEVEL},
      {41, 41},
  };
  for (const auto& [stored, level] : cases) {
    SCOPED_TRACE(stored);
    engine::SettingsStore hostile(":memory:");
    engine::SettingsStore::SetCurrent(&hostile);
    hostile.SetInt("LEVEL", stored);
    hostile.SetInt("LAST_DESTINATION_LEVEL", stored);
    engine::LogCapture log;
    EXPECT_EQ(GameModel::Level(), level);
    EXPECT_EQ(GameModel::Level(), level);
    // Here -1 is a valid value, unlike for the level. A stored -1 therefore logs one line, for the
    // level alone, while the smallest int logs two and 41 logs none.
    const int lastDestination = std::clamp(stored, -1, GameModel::MAX_LEVEL);
    EXPECT_EQ(GameModel::LastDestinationLevel(), lastDestination);
    EXPECT_EQ(log.lines().size(),
              (level != stored ? 1u : 0u) + (lastDestination != stored ? 1u : 0u));
    GameModel::InitGame();
    EXPECT_GE(GameModel::NeededPickups[0], 1) << "every level asks for something";
  }
  // The last row's store ended with its pass, so the fixture's store is made current again.
  engine::SettingsStore::SetCurrent(&store);
}

// Each row: the stored level and, per kind, the quotas that may come out of InitGame.
struct QuotaRow {
  int level;
  std::set<int> kind0, kind1, kind2;
};

TEST_F(GameModelTest, QuotasFollowTheTableForEveryLevel) {
  // The names give the inclusive range: r13 is 1 to 3, r01 is 0 or 1, r02 is 0 to 2.
  const std::set<int> r13{1, 2, 3}, r01{0, 1}, r02{0, 1, 2};
  const std::vector<QuotaRow> table = {
      {0, {1}, {0}, {0}},
      {1, {2}, {0}, {0}},
      {2, {3}, {1}, {0}},
      {3, r13, {1}, {0}},
      {4, r13, {2}, {1}},
      {5, r13, {2}, {2}},
      {6, r13, {2}, {2}},
      {7, r13, r01, {2}},
      {8, r13, r01, {2}},
      {9, r13, r01, {2}},
      {10, r13, r01, {3}},
      {11, r13, r01, {3}},
      {12, r13, r01, {3}},
      {13, r13, r01, {3}},
      {14, r13, r01, {3}},
      {15, r13, r01, r02},
      {16, r13, r01, r02},
      {17, r13, r01, r02},
      {18, r13, r01, r02},
      {19, r13, r01, r02},
      {20, r13, r01, r02},
      {1000000, r13, r01, r02},
      {std::numeric_limits<int>::max(), r13, r01, r02},
  };
  // A fixed seed makes the draws repeatable, and 200 runs a row leave next to no chance that one
  // of at most three values never turns up.
  engine::Random::Seed(2024);
  for (const QuotaRow& row : table) {
    GameModel::SetLevel(row.level);
    std::set<int> seen0, seen1, seen2;
    for (int run = 0; run < 200; ++run) {
      GameModel::InitGame();
      seen0.insert(GameModel::NeededPickups[0]);
      seen1.insert(GameModel::NeededPickups[1]);
      seen2.insert(GameModel::NeededPickups[2]);
    }
    // Every allowed value turns up across the runs, and nothing else does.
    EXPECT_EQ(seen0, row.kind0) << "level " << row.level;
    EXPECT_EQ(seen1, row.kind1) << "level " << row.level;
    EXPECT_EQ(seen2, row.kind2) << "level " << row.level;
  }
}

TEST_F(GameModelTest, QuotaDrawsComeFromTheSharedGeneratorInOrder) {
  // At level 20 all three quotas are random, so each one uses up a draw.
  GameModel::SetLevel(20);
  engine::Random::Seed(5);
  GameModel::InitGame();
  const auto drawn = GameModel::NeededPickups;
  engine::Random::Seed(5);
  // Range excludes its upper bound for integers, so Range(1, 4) gives 1 to 3. The braces evaluate
  // left to right, which fixes the order as kind 0, 1, 2; drawing in another order would change
  // the quotas a seed gives.
  const std::array<int, 3> expected = {engine::Random::Range(1, 4), engine::Random::Range(0, 2),
                                       engine::Random::Range(0, 3)};
  EXPECT_EQ(drawn, expected);
}

TEST_F(GameModelTest, AllPickupsCollectedCountsZeroQuotasAsMet) {
  GameModel::SetLevel(0);
  GameModel::InitGame();
  EXPECT_FALSE(GameModel::AllPickupsCollected());
  GameModel::CurrentPickups[0] = 1;
  EXPECT_TRUE(GameModel::AllPickupsCollected());

  GameModel::SetLevel(4);  // quotas r, 2, 1
  GameModel::InitGame();
  // The first quota is drawn from 1 to 3, so a count of 3 meets it whatever came out; only the
  // third kind is still short.
  GameModel::CurrentPickups = {3, 2, 0};
  EXPECT_FALSE(GameModel::AllPickupsCollected());
  GameModel::CurrentPickups[2] = 1;
  EXPECT_TRUE(GameModel::AllPickupsCollected());
}

TEST_F(GameModelTest, AddFuelFillsTheTankRatherThanAdding) {
  // 0.3 must give 1.0 and not 1.3, and an overfull 1.7 comes down to 1.0.
  for (float before : {0.0f, 0.3f, 1.0f, 1.7f}) {
    GameModel::Fuel = before;
    GameModel::AddFuel();
    EXPECT_EQ(GameModel::Fuel, 1.0f);
  }
}

}  // namespace
