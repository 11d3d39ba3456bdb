#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Names and values from outside (files, the store, the command line) reach the log: their control
// characters are escaped so that they can neither forge a line nor drive the terminal.
TEST(LogTest, ControlCharactersAreEscapedInEveryLine) {
  const fs::path file =
      fs::temp_directory_path() / ("log-test-" + std::to_string(::getpid()) + ".log");
  fs::remove(file);
  ASSERT_TRUE(engine::Log::SetFile(file));
  engine::LogCapture capture;
  engine::Log::SetQuiet(true);
  engine::Log::Error(
      "Scene \"a\n[info] Player won\r\x1b[2J\t\x7f\xc2\x9b"
      "31m\" is unknown, caf\xc3\xa9");
  engine::Log::SetQuiet(false);
  engine::Log::SetFile({});

  const std::string expected =
      "Scene \"a\\n[info] Player won\\r\\x1b[2J\\t\\x7f\\u009b31m\" is unknown, caf\xc3\xa9";
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].message, expected);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[error] " + expected + "\n") << "one line in the file";
  fs::remove(file);
}

}  // namespace
