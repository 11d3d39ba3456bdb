/*
 * Checks the place names and sentence lists of the map registry and the story text put together
 * from them. The text depends on random draws, so the tests seed the generator, replay the same
 * draws themselves and compare the result with the sentence those draws should give. The lists are
 * static and shared by the tests, which is why each one starts by filling or clearing them.
 */
#include "map/map_registry.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

TEST(MapRegistryTest, InitBuildsTheSameListsEveryTime) {
  MapRegistry::Init();
  const auto names = MapRegistry::DestinationNames;
  const auto lines = MapRegistry::StoryDestinationLines;
  const auto fillers = MapRegistry::FillerLines;
  MapRegistry::Init();
  EXPECT_EQ(MapRegistry::DestinationNames, names);
  EXPECT_EQ(MapRegistry::StoryDestinationLines, lines);
  EXPECT_EQ(MapRegistry::FillerLines, fillers);
  ASSERT_EQ(names.size(), 138u);
  ASSERT_EQ(lines.size(), 14u);
  ASSERT_EQ(fillers.size(), 43u);
  EXPECT_EQ(names[0], "Shadowtide Sanctuary");
  // The bytes C3 A9 are the UTF-8 form of é; the escape ends at the g, which is not a hex digit.
  EXPECT_EQ(names[73], "R\xC3\xA9gions Magnifiques");
  EXPECT_EQ(names[105], "Winterfall Piers");
  EXPECT_EQ(names[121], "Winterfall Piers");
  EXPECT_EQ(names[133], "Dalry");
  EXPECT_EQ(names[137], "Yelling Wilds");
  EXPECT_EQ(lines[1], "Must go to {0}. ");
  EXPECT_EQ(fillers[40], " Is anyplace safe? ");
  for (const auto& line : lines) {
    // Equal positions mean one placeholder at most, but they are also equal when there is none, so
    // the next check is needed too.
    EXPECT_EQ(line.find("{0}"), line.rfind("{0}")) << line;
    EXPECT_NE(line.find("{0}"), std::string::npos) << line;
  }
}

// Replays the generator to learn the draws GetStoryText will make.
struct Draws {
  int k, f;
  float r1, r2;
};
// The bounds must equal the sizes of the line and filler lists, and the order must be that of
// GetStoryText, or the replay drifts apart from it. All four values are drawn even where r1 alone
// decides; that does no harm, as the caller seeds again afterwards.
Draws Peek(uint64_t seed) {
  engine::Random::Seed(seed);
  Draws d{};
  d.k = engine::Random::Range(0, 14);
  d.f = engine::Random::Range(0, 43);
  d.r1 = engine::Random::Range(0.0f, 1.0f);
  d.r2 = engine::Random::Range(0.0f, 1.0f);
  return d;
}

TEST(MapRegistryTest, StoryTextFollowsTheDrawsInOrderWithNothingBetweenItsParts) {
  MapRegistry::Init();
  int endings = 0, beginnings = 0, alone = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const Draws d = Peek(seed);
    engine::Random::Seed(seed);
    const std::string text = MapRegistry::GetStoryText(133);
    std::string line = MapRegistry::StoryDestinationLines[static_cast<size_t>(d.k)];
    line.replace(line.find("{0}"), 3, "Dalry");
    const std::string& filler = MapRegistry::FillerLines[static_cast<size_t>(d.f)];
    std::string expected;
    if (d.r1 > 0.5f) {
      expected = line + filler;
      ++endings;
    } else if (d.r2 > 0.5f) {
      expected = filler + line;
      ++beginnings;
    } else {
      expected = line;
      ++alone;
    }
    ASSERT_EQ(text, expected) << "seed " << seed;
    EXPECT_EQ(text.find("{0}"), std::string::npos);
    EXPECT_NE(text.find("Dalry"), std::string::npos);
  }
  // An ending needs r1 above 0.5, about 150 of 300 seeds; the other two cases share the rest,
  // about 75 each. The seeds are fixed, so the counts repeat from run to run.
  EXPECT_GT(endings, beginnings);
  EXPECT_GT(beginnings, 30);
  EXPECT_GT(alone, 30);
}

TEST(MapRegistryTest, SameNameAtTwoIndicesAndTheWorkedExample) {
  MapRegistry::Init();
  for (uint64_t seed = 1; seed < 50; ++seed) {
    engine::Random::Seed(seed);
    const std::string a = MapRegistry::GetStoryText(105);
    engine::Random::Seed(seed);
    const std::string b = MapRegistry::GetStoryText(121);
    EXPECT_EQ(a, b);
  }
  // Destination line 0 with filler 14 for "Dalry", joined with no blank between them.
  EXPECT_EQ(std::string("Destination: Dalry.") + MapRegistry::FillerLines[14],
            "Destination: Dalry.I need fuel.");
}

TEST(MapRegistryTest, BeforeInitOrOutOfRangeItStillGivesARealPlace) {
  MapRegistry::DestinationNames.clear();
  MapRegistry::StoryDestinationLines.clear();
  MapRegistry::FillerLines.clear();
  engine::Random::Seed(3);
  const std::string beforeInit = MapRegistry::GetStoryText(133);
  EXPECT_NE(beforeInit.find("Dalry"), std::string::npos);

  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  engine::Random::Seed(3);
  // 271 % 138 is 133, and -5 + 138 is 133 as well. The lists are filled by now, so equal texts
  // also show that filling them took no random draws.
  const std::string wrapped = MapRegistry::GetStoryText(133 + 138);
  engine::Random::Seed(3);
  const std::string negative = MapRegistry::GetStoryText(-5);  // wraps to 133
  engine::Log::SetQuiet(false);
  EXPECT_EQ(wrapped, beforeInit) << "the draws are the same, the index wraps";
  EXPECT_EQ(negative, beforeInit);
  // One line for each index out of range; the capture began after the first call.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
