#include "engine/render/frame_profile.h"

#include <gtest/gtest.h>

namespace {

// Tallies add up over a frame and are reported per measured frame; a figure asked for in some
// frames only is the mean of those frames, not spread over all of them.
TEST(PassTimer, TalliesArePerFrameAndSampledFiguresPerFrameAsked) {
  engine::PassTimer timer;
  timer.enabled = true;
  for (int frame = 0; frame < 4; ++frame) {
    timer.BeginFrame();
    timer.Count("mesh draws", 10.0);
    timer.Count("mesh draws", 20.0);
    if (frame % 2 == 0) timer.Sample("vertices shaded", 100.0 + frame);
  }
  const std::string summary = timer.Summary();
  EXPECT_NE(summary.find("mesh draws: 30 a frame"), std::string::npos) << summary;
  EXPECT_NE(summary.find("vertices shaded: 101 a frame (2 frames asked)"), std::string::npos)
      << summary;

  engine::PassTimer off;
  off.BeginFrame();
  off.Sample("vertices shaded", 5.0);
  EXPECT_EQ(off.Summary().find("vertices shaded"), std::string::npos) << "not measuring";
}

}  // namespace
