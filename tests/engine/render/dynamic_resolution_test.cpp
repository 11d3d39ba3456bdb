#include "engine/render/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::DynamicResolution;

constexpr double kBudget = 1.0 / 60.0;

// A machine whose frame costs `fixed` plus `pixels` at full size, the pixel part going with the
// square of the scale; runs `windows` windows and returns the scale after each.
std::vector<float> Simulate(DynamicResolution& d, double fixed, double pixels, int windows) {
  std::vector<float> scales;
  for (int w = 0; w < windows; ++w) {
    for (int f = 0; f < DynamicResolution::kWindow; ++f) {
      const double s = d.scale();
      d.AddFrame(fixed + pixels * s * s, kBudget);
    }
    scales.push_back(d.scale());
  }
  return scales;
}

TEST(DynamicResolutionTest, SettlesWhereTheFrameFitsWithoutSwinging) {
  struct Case {
    const char* machine;
    double fixed, pixels;  // ms
    float settled;
  } cases[] = {
      {"keeps up", 4.0, 10.0, 1.0f},
      {"just over", 2.0, 18.0, 0.8125f},  // 20 ms at full size, 13.9 at 13/16
      {"far over: the floor", 5.0, 42.0, 0.75f},
  };
  for (const Case& c : cases) {
    DynamicResolution d;
    const std::vector<float> scales = Simulate(d, c.fixed / 1000.0, c.pixels / 1000.0, 40);
    EXPECT_FLOAT_EQ(scales.back(), c.settled) << c.machine;
    // One move down at most, then it stays: no picture that grows and shrinks by turns.
    int changes = 0;
    for (size_t i = 1; i < scales.size(); ++i) changes += scales[i] != scales[i - 1];
    EXPECT_EQ(changes + (scales.front() != 1.0f), c.settled == 1.0f ? 0 : 1) << c.machine;
  }
}

TEST(DynamicResolutionTest, ClimbsBackOneStepAtATimeOnceTheLoadHasGone) {
  DynamicResolution d;
  Simulate(d, 0.004, 0.030, 2);  // a heavy stretch
  ASSERT_FLOAT_EQ(d.scale(), 0.75f);
  // Then light: a step up after every four windows in a row well under the budget.
  const std::vector<float> scales = Simulate(d, 0.002, 0.006, 16);
  EXPECT_FLOAT_EQ(scales[2], 0.75f);
  EXPECT_FLOAT_EQ(scales[3], 0.75f + DynamicResolution::kStep);
  EXPECT_FLOAT_EQ(scales[7], 0.75f + 2 * DynamicResolution::kStep);
  EXPECT_FLOAT_EQ(scales.back(), 1.0f);
  // A busy window between calm ones starts the count again.
  Simulate(d, 0.004, 0.030, 1);
  ASSERT_FLOAT_EQ(d.scale(), 0.75f);
  Simulate(d, 0.002, 0.006, 3);
  Simulate(d, 0.014, 0.0, 1);  // within the budget, not well under it
  EXPECT_FLOAT_EQ(Simulate(d, 0.002, 0.006, 3).back(), 0.75f);
}

TEST(DynamicResolutionTest, IgnoresLoneSlowFramesAndBadTimes) {
  DynamicResolution d;
  for (int w = 0; w < 4; ++w) {
    for (int f = 0; f < DynamicResolution::kWindow; ++f) {
      // A shader compile or a scene load now and then, and a clock that jumped.
      const double work = f == 3 ? 0.250 : f == 7 ? std::nan("") : f == 9 ? -1.0 : 0.012;
      EXPECT_FALSE(d.AddFrame(work, kBudget));
    }
  }
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
  // Restart drops a half-filled window: the slow frames before it do not count.
  d.Restart();
  for (int f = 0; f < DynamicResolution::kWindow - 1; ++f) d.AddFrame(0.040, kBudget);
  d.Restart();
  for (int f = 0; f < DynamicResolution::kWindow; ++f) d.AddFrame(0.012, kBudget);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

}  // namespace
