/*
 * Hands web addresses to a separate opener program and checks what that program received, then
 * checks the date, month names and quitting. The fixture writes small shell scripts to act as the
 * opener. A script runs in its own process, so its effect shows up later as a file named "args",
 * which the tests poll for. Refusals are checked through the return value, the captured log and
 * the absence of that file. The last two tests need no fixture, because they start no program.
 */
#include "engine/services/app_shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

class DesktopShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("shell-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A stand-in for the desktop's opener: writes how many arguments it got and each one.
    opener = folder / "opener";
    // The script writes "args.tmp" first and renames it to "args" when done. A rename inside one
    // folder happens in one step, so a reader that waits for "args" to exist cannot find it half
    // written.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \""
                          << (folder / "args.tmp").string() << "\"\nmv \""
                          << (folder / "args.tmp").string() << "\" \"" << (folder / "args").string()
                          << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(folder); }

  // What the opener was given; empty when it did not run within a few seconds.
  std::string WaitForArguments() {
    // At most 500 waits of 10 ms, so about 5 seconds before giving up.
    for (int i = 0; i < 500 && !fs::exists(folder / "args"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(folder / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
  fs::path opener;
};

TEST_F(DesktopShellTest, AnAddressReachesTheOpenerAsOneArgumentUntouchedByAnyShell) {
  engine::DesktopShell shell(opener.string());
  // A shell given this text would split it at the semicolon and run touch, with ${IFS} standing in
  // for the space that an address may not hold.
  const std::string url =
      "https://example.com/a;touch${IFS}" + (folder / "pwned").string() + "&b=$(id)|c";
  ASSERT_TRUE(shell.OpenUrl(url));
  // The leading "1" is the script's $#, which shows the address was not split into several
  // arguments.
  EXPECT_EQ(WaitForArguments(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST_F(DesktopShellTest, TheOpenerInheritsNoneOfTheGamesFiles) {
  // A descriptor left open without close-on-exec, as a library might leave one.
  const int leaked = ::open((folder / "game-file").c_str(), O_CREAT | O_WRONLY, 0600);
  // Descriptors 0 to 2 are the standard streams, which a child normally has open anyway, so only a
  // number from 3 up makes the probe's answer meaningful.
  ASSERT_GE(leaked, 3);
  const fs::path probe = folder / "probe";
  std::ofstream(probe) << "#!/bin/sh\nif [ -e /proc/$$/fd/" << leaked
                       << " ]; then r=open; else r=closed; fi\n"
                       << "echo $r > \"" << (folder / "fd.tmp").string() << "\"\nmv \""
                       << (folder / "fd.tmp").string() << "\" \"" << (folder / "args").string()
                       << "\"\n";
  fs::permissions(probe, fs::perms::owner_all);
  engine::DesktopShell shell(probe.string());
  ASSERT_TRUE(shell.OpenUrl("https://example.com"));
  EXPECT_EQ(WaitForArguments(), "closed\n");
  ::close(leaked);
}

TEST_F(DesktopShellTest, OnlyWebAddressesAreOpened) {
  engine::DesktopShell shell(opener.string());
  engine::LogCapture log;
  for (const char* url : {"file:///etc/passwd", "-e /bin/sh", "javascript:alert(1)",
                          "https://example.com/\nforged line", "https://ex ample.com", ""}) {
    EXPECT_FALSE(shell.OpenUrl(url)) << url;
  }
  // Six refused addresses, one log line for each.
  EXPECT_EQ(log.lines().size(), 6u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find('\n'), std::string::npos);
  }
  // An absence cannot be waited for, so this pause gives a wrongly started opener time to leave
  // its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(folder / "args"));
}

TEST_F(DesktopShellTest, AMissingOpenerIsAnErrorNotASuccess) {
  engine::DesktopShell shell((folder / "no-such-opener").string());
  engine::LogCapture log;
  EXPECT_FALSE(shell.OpenUrl("https://example.com"));
  EXPECT_EQ(log.lines().size(), 1u);

  // Found on disk but not runnable: the exec failure comes back through the pipe.
  const fs::path broken = folder / "broken";
  std::ofstream(broken) << "#!/no/such/interpreter\n";
  fs::permissions(broken, fs::perms::owner_all);
  engine::DesktopShell brokenShell(broken.string());
  EXPECT_FALSE(brokenShell.OpenUrl("https://example.com"));
}

TEST(DesktopShell, ClockAndMonthNamesComeFromTheDevice) {
  engine::DesktopShell shell;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const engine::LocalDate today = shell.Today();
  // tm_year counts from 1900 and tm_mon from 0, so June 2025 is held as 125 and 5.
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);

  // LC_ALL overrides the other locale variables, so the names are English whatever the machine is
  // set to.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(shell.MonthName(1), "January");
  EXPECT_EQ(shell.MonthName(12), "December");
  // Months outside 1 to 12 are pulled to the nearest end: 0 reads as 1 and 13 as 12.
  EXPECT_EQ(shell.MonthName(0), "January");
  EXPECT_EQ(shell.MonthName(13), "December");
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(shell.MonthName(5), "May");
  unsetenv("LC_ALL");
}

TEST(RecordingShell, RecordsEveryCallOpensNothingAndQuitStopsTheEngine) {
  engine::Engine engine;
  engine::RecordingShell shell;
  shell.today = {2025, 6, 2};
  EXPECT_TRUE(shell.OpenUrl("https://example.com/privacy"));
  // A refused address still appears in calls but not in openedUrls.
  EXPECT_FALSE(shell.OpenUrl("mailto:someone@example.com"));
  EXPECT_FALSE(shell.InternetReachable());
  EXPECT_EQ(shell.Today().year, 2025);
  EXPECT_EQ(shell.MonthName(4), "April");
  shell.Quit();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(shell.openedUrls, std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"OpenUrl https://example.com/privacy",
                                      "OpenUrl mailto:someone@example.com", "InternetReachable",
                                      "Today", "MonthName 4", "Quit"}));
}

}  // namespace
