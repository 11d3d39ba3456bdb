#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  const ParseResult r = ParseCommandLine(
      {"--scene",  "Map",           "--seed", "42",         "--data-dir",  "/tmp/d",
       "--frames", "120",           "--log",  "/tmp/l.log", "--autopilot", "--screenshot",
       "a.png",    "--at-frame",    "30",     "--window",   "800x600",     "--render-scale",
       "0.75",     "--player-model"});
  ASSERT_EQ(r.error, "");
  const CommandLine& o = r.options;
  EXPECT_TRUE(o.autopilot);
  EXPECT_TRUE(o.playerModel);
  EXPECT_EQ(o.scene, "Map");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.logFile, "/tmp/l.log");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.atFrame, 30);
  EXPECT_EQ(o.windowWidth, 800);
  EXPECT_EQ(o.windowHeight, 600);
  EXPECT_EQ(o.renderScale, 0.75f);
  EXPECT_FALSE(ParseCommandLine({"--render-scale", "auto"}).options.renderScale.has_value());
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
  // Covers unknown options, missing values, trailing characters, numbers out of range and options
  // that contradict each other. The window rows 7681 and 4321 are one past the limit, and
  // 99999999999 does not fit a 32-bit int. "nan" needs its own row because it compares false with
  // both ends of a range.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},
      {"--seed"},
      {"--seed", "12x"},
      {"--frames", "-3"},
      {"--window", "big"},
      {"--window", "10x10"},
      {"--at-frame", "0"},
      {"--window", "800x600", "--fullscreen"},
      // Each of these used to be taken and then did something else than asked.
      {"--headless", "--screenshot", "a.png"},  // exited 0 without a picture
      {"--scene", ""},                          // ran the first scene
      {"--at-frame", "5"},                      // no picture to take
      {"--at-frame", "5", "--frames", "9"},
      {"--window", "16384x16384"},  // gigabytes of buffers
      {"--window", "7681x720"},
      {"--window", "1280x4321"},
      {"--window", "99999999999x720"},
      {"--render-scale", "0.2"},
      {"--render-scale", "1.5"},
      {"--render-scale", "0.75x"},
      {"--render-scale", " 0.5"},
      {"--render-scale", "nan"},
  };
  for (const auto& args : bad) {
    // Only the presence of an error counts, not its wording.
    EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
  }
}

TEST(CommandLineTest, TakesTheLargestWindowAndAHeadlessRun) {
  // The limits themselves are allowed. Headless is fine with a frame count; it is the picture that
  // it cannot be combined with.
  const ParseResult large = ParseCommandLine({"--window", "7680x4320"});
  EXPECT_EQ(large.error, "");
  EXPECT_EQ(large.options.windowWidth, 7680);
  const ParseResult headless = ParseCommandLine({"--headless", "--frames", "10"});
  EXPECT_EQ(headless.error, "");
  EXPECT_TRUE(headless.options.headless);
}

}  // namespace
