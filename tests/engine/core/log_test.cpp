#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("log-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "game.log";
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  fs::path file;
};

// At start a log over 1 MiB moves to game.log.1 (replacing the one there), so that the folder
// never holds more than about 2 MiB of log; a smaller one is appended to.
TEST_F(LogFileTest, ALargeLogIsMovedAsideAtStart) {
  const fs::path older = folder / "game.log.1";
  std::ofstream(older) << "the run before last\n";
  std::ofstream(file) << std::string(3 * 1000 * 1000, 'x') << '\n';
  engine::Log::MoveAsideIfLarge(file);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(fs::file_size(older), 3u * 1000 * 1000 + 1) << "the large one replaced the older one";

  std::ofstream(file) << "a small log\n";
  engine::Log::MoveAsideIfLarge(file);
  ASSERT_TRUE(engine::Log::SetFile(file));
  engine::Log::SetQuiet(true);
  engine::Log::Info("next run");
  engine::Log::SetQuiet(false);
  engine::Log::SetFile({});
  EXPECT_EQ(Contents(file), "a small log\n[info] next run\n");
  EXPECT_EQ(fs::file_size(older), 3u * 1000 * 1000 + 1);

  for (const fs::path& notAFile : {fs::path("/dev/null"), folder}) {
    engine::Log::MoveAsideIfLarge(notAFile);
    EXPECT_TRUE(fs::exists(notAFile));
  }
}

// The file stops taking lines (a full disk; here a file-size limit): the line cut short is ended,
// the lost ones are counted, and the log goes on once the file takes lines again. Standard error
// says once that lines are being lost.
TEST_F(LogFileTest, AfterAWriteErrorTheLogGoesOnOnAFreshLine) {
  int errors[2];  // the child's standard error (a pipe: the size limit is for files)
  ASSERT_EQ(::pipe(errors), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(errors[1], 2);
    ::signal(SIGXFSZ, SIG_IGN);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Log::SetFile(file);
    engine::Log::Info("first");
    rlimit limit{static_cast<rlim_t>(fs::file_size(file) + 10), RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    engine::Log::Info("a line that does not fit");
    engine::Log::Warning("lost whole");
    engine::Log::Error("lost whole too");
    limit.rlim_cur = RLIM_INFINITY;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    engine::Log::Info("room again");
    engine::Log::Info("and on");
    engine::Log::SetFile({});
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(errors[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof(buffer))) > 0;)
    said.append(buffer, static_cast<size_t>(n));
  ::close(errors[0]);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents(file),
            "[info] first\n[info] a l\n"
            "[warning] Log: 3 lines could not be written to this file\n"
            "[info] room again\n[info] and on\n");
  EXPECT_EQ(
      said.find("[error] Cannot write the log file \"" + file.string() + "\": File too large"), 0u)
      << said;
  EXPECT_EQ(said.find("Cannot write the log file", 9), std::string::npos) << "said once";
}

// A log that cannot be opened is refused with the reason.
TEST_F(LogFileTest, ALogThatCannotBeOpenedSaysWhy) {
  struct Case {
    fs::path path;
    const char* why;
  };
  for (const Case& c : {Case{"/", "Is a directory"},
                        Case{folder / "missing" / "x.log", "No such file or directory"}}) {
    std::string why;
    EXPECT_FALSE(engine::Log::SetFile(c.path, &why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  engine::Log::SetFile({});
}

}  // namespace
