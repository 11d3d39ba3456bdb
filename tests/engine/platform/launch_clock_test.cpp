#include "engine/platform/launch_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/core/log.h"

namespace {

// The clock counts from the process's start and moves on with real time; each milestone is
// logged once, with the time it was reached.
TEST(LaunchClockTest, LogsEachMilestoneOnceWithTheTimeSinceLaunch) {
  const double first = engine::MillisecondsSinceLaunch();
  EXPECT_GT(first, 0.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double later = engine::MillisecondsSinceLaunch();
  EXPECT_GE(later - first, 25.0);
  EXPECT_LT(later - first, 5000.0);

  engine::LogCapture log;
  engine::LogLaunchMilestone("Test milestone");
  engine::LogLaunchMilestone("Test milestone");
  ASSERT_EQ(log.lines().size(), 1u);
  std::smatch match;
  const std::string& line = log.lines()[0].message;
  ASSERT_TRUE(std::regex_match(line, match, std::regex("Test milestone after ([0-9]+) ms")))
      << line;
  EXPECT_GE(std::stod(match[1].str()), later - 1.0);
}

}  // namespace
