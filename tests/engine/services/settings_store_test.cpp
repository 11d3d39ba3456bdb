#include "engine/services/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("settings-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "settings.db";
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  fs::path file;
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheCallersDefaultAndKindsStayApart) {
  engine::SettingsStore store(file);
  EXPECT_FALSE(store.Has("LEVEL"));
  EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
  EXPECT_EQ(store.GetString("NAME", "aaaaaaaaa"), "aaaaaaaaa");

  store.SetInt("LEVEL", 3);
  store.SetString("NAME", "Dalry \xC3\xA9");
  EXPECT_TRUE(store.Has("LEVEL"));
  EXPECT_EQ(store.GetInt("LEVEL", -1), 3);
  EXPECT_EQ(store.GetString("NAME"), "Dalry \xC3\xA9");
  EXPECT_EQ(store.GetString("LEVEL", "none"), "none") << "an integer key read as a string";
  EXPECT_EQ(store.GetInt("NAME", 9), 9);

  store.SetString("LEVEL", "x");  // a key changes kind when written as the other kind
  EXPECT_EQ(store.GetInt("LEVEL", 0), 0);
  store.Delete("LEVEL");
  EXPECT_FALSE(store.Has("LEVEL"));

  // Keys are data, never SQL.
  store.SetString("x'); DROP TABLE settings; --", "still here");
  EXPECT_EQ(store.GetString("x'); DROP TABLE settings; --"), "still here");
  EXPECT_EQ(store.GetString("NAME"), "Dalry \xC3\xA9");
}

TEST_F(SettingsStoreTest, StaticAccessWithoutAStoreGivesDefaults) {
  engine::SettingsStore::SetCurrent(nullptr);
  EXPECT_EQ(engine::Settings::GetInt("LEVEL", 4), 4);
  engine::Settings::SetInt("LEVEL", 5);  // dropped, no crash
  engine::SettingsStore store(":memory:");
  engine::SettingsStore::SetCurrent(&store);
  engine::Settings::SetInt("LEVEL", 5);
  EXPECT_EQ(engine::Settings::GetInt("LEVEL", 4), 5);
  engine::SettingsStore::SetCurrent(nullptr);
}

TEST_F(SettingsStoreTest, AWriteSurvivesTheWriterBeingKilledRightAfterItReturns) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    engine::Log::SetQuiet(true);
    engine::SettingsStore store(file);
    store.SetInt("LEVEL", 12);
    store.SetString("LOCATION_NAME", "Angel Port");
    const char byte = 1;
    (void)!::write(ready[1], &byte, 1);
    for (;;) ::pause();  // killed here, store still open
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("LEVEL", 0), 12);
  EXPECT_EQ(reopened.GetString("LOCATION_NAME"), "Angel Port");
  EXPECT_FALSE(reopened.setAside());
}

TEST_F(SettingsStoreTest, ACorruptFileIsSetAsideWithAnErrorAndAFreshStoreIsUsed) {
  {
    std::ofstream garbage(file, std::ios::binary);
    garbage << "this is not a database at all, just some bytes that happen to be here";
    for (int i = 0; i < 2000; ++i) garbage << static_cast<char>(i * 37);
  }
  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  engine::SettingsStore store(file);
  engine::Log::SetQuiet(false);
  ASSERT_TRUE(store.setAside());
  EXPECT_TRUE(fs::exists(*store.setAside())) << "the broken file is kept for inspection";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.lines()[0].message.find(store.setAside()->string()), std::string::npos);

  EXPECT_TRUE(store.usable());
  EXPECT_EQ(store.GetInt("LEVEL", 0), 0);
  store.SetInt("LEVEL", 2);
  engine::SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("LEVEL", 0), 2);
}

TEST_F(SettingsStoreTest, AnUnusableFolderFallsBackToAStoreInMemory) {
  // A directory where the file should be cannot be opened, nor moved aside onto itself.
  fs::create_directories(file / "blocker");
  engine::Log::SetQuiet(true);
  engine::SettingsStore store(file);
  engine::Log::SetQuiet(false);
  EXPECT_TRUE(store.usable());
  store.SetInt("LEVEL", 1);
  EXPECT_EQ(store.GetInt("LEVEL", 0), 1);
}

}  // namespace
