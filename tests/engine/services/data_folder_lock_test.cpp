#include "engine/services/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using State = engine::DataFolderLock::State;

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("lock-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

// The first copy holds the folder for as long as it runs, however it ends; the second is told
// which process holds it.
TEST_F(DataFolderLockTest, OneCopyHoldsTheFolderUntilItEnds) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    engine::DataFolderLock lock(folder);
    const char byte = lock.state() == State::Held ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    for (;;) ::pause();  // killed here, holding it
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the first copy holds the folder";
  {
    engine::DataFolderLock second(folder);
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(second.reason(),
              "another copy of the game (process " + std::to_string(first) + ") is using it");
  }
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  engine::DataFolderLock after(folder);
  EXPECT_EQ(after.state(), State::Held) << "a killed holder lets go";
  EXPECT_TRUE(after.reason().empty());
  engine::DataFolderLock inTheSameProcess(folder);
  EXPECT_EQ(inTheSameProcess.state(), State::HeldElsewhere);
}

// Where no lock can be made the game is told why and goes on; nothing in the lock's place holds
// it up.
TEST_F(DataFolderLockTest, NoLockWhereNoneCanBeMade) {
  const fs::path lockFile = folder / engine::DataFolderLock::FILE_NAME;
  ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0);
  engine::DataFolderLock pipe(folder);
  EXPECT_EQ(pipe.state(), State::Unavailable);
  EXPECT_NE(pipe.reason().find("is not a regular file"), std::string::npos) << pipe.reason();

  engine::DataFolderLock missing(folder / "missing");
  EXPECT_EQ(missing.state(), State::Unavailable);
  EXPECT_NE(missing.reason().find("No such file or directory"), std::string::npos)
      << missing.reason();
}

}  // namespace
