/*
 * Draws many samples from the seeded random ranges and the Perlin noise, then checks their bounds,
 * spread and repeatability. Random keeps one shared generator, so each random test seeds it first.
 * The noise depends on its coordinates alone, so the same point must give the same value.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/noise.h"
#include "engine/core/random.h"

namespace {

using engine::Random;

TEST(RandomTest, IntegerRangeExcludesTheTopAndDegenerateRangesGiveTheBottom) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The width of this range, 2^32 - 1, does not fit an int, so a plain max - min would overflow.
  const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndSeedRepeats) {
  Random::Seed(99);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) {
    const float v = Random::Range(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
    first.push_back(v);
  }
  Random::Seed(99);
  for (float expected : first) EXPECT_EQ(Random::Range(2.0f, 3.0f), expected);
}

TEST(NoiseTest, SmoothBoundedAndFixed) {
  float low = 1, high = 0;
  for (int i = 0; i < 4000; ++i) {
    const float x = static_cast<float>(i) * 0.173f - 300.0f;
    const float y = static_cast<float>(i % 97) * 0.31f;
    const float n = engine::PerlinNoise(x, y);
    low = std::min(low, n);
    high = std::max(high, n);
    EXPECT_NEAR(engine::PerlinNoise(x + 0.001f, y), n, 0.01f) << "noise must be smooth";
  }
  EXPECT_GE(low, -0.05f);
  EXPECT_LE(high, 1.05f);
  EXPECT_GT(high - low, 0.5f) << "noise must vary";
  // Gradient noise is zero at whole coordinates, which lands on 0.5, the middle of the output
  // range.
  EXPECT_FLOAT_EQ(engine::PerlinNoise(3, 4), 0.5f);
  EXPECT_EQ(engine::PerlinNoise(1.5f, 2.25f), engine::PerlinNoise(1.5f, 2.25f));
}

}  // namespace
