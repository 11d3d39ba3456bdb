#include "engine/platform/launch_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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
  const std::string& line = log.lines()[0].message;
  const std::string head = "Test milestone after ", tail = " ms";
  ASSERT_TRUE(line.size() > head.size() + tail.size() && line.starts_with(head) &&
              line.ends_with(tail))
      << line;
  const std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
  ASSERT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
  EXPECT_GE(std::stod(number), later - 1.0);
}

}  // namespace
