#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/save_notice.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    options.dataDir =
        (fs::temp_directory_path() / ("data-folder-test-" + std::to_string(::getpid()))).string();
    fs::remove_all(options.dataDir);
    options.verbose = true;  // the console level stays as the other tests expect
    engine::Log::SetQuiet(true);
  }
  void TearDown() override {
    engine::Log::SetQuiet(false);
    fs::remove_all(options.dataDir);
    EngineTest::TearDown();
  }
  CommandLine options;
};

// The first copy saves; a second one on the same folder starts from its save, in memory, and the
// notice over every scene says that nothing of it is saved.
TEST_F(DataFolderTest, ASecondCopyPlaysInMemoryAndTheNoticeSaysSo) {
  DataFolder first(options, "");
  first.store().SetInt("LEVEL", 4);
  SaveNotice& firstNotice =
      SaveNotice::Build(engine.scene(), first.store(), [&first] { return first.NotSavingText(); });
  EXPECT_FALSE(first.store().inMemory());
  EXPECT_FALSE(firstNotice.shown());

  DataFolder second(options, "");
  EXPECT_TRUE(second.store().inMemory());
  EXPECT_EQ(second.store().GetInt("LEVEL", 0), 4) << "it starts from the save";
  SaveNotice& secondNotice = SaveNotice::Build(engine.scene(), second.store(),
                                               [&second] { return second.NotSavingText(); });
  EXPECT_EQ(secondNotice.shownText(), "Not saving: another copy of the game is running");
  second.store().SetInt("LEVEL", 2);
  EXPECT_EQ(first.store().GetInt("LEVEL", 0), 4);

  // The first copy's saving stops while another program holds the file, and comes back.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((fs::path(options.dataDir) / "settings.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Frame();
  first.store().SetInt("LEVEL", 5);
  EXPECT_EQ(firstNotice.shownText(), "Saving paused: the save is busy");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  first.store().RetrySavingIfDue();
  EXPECT_FALSE(firstNotice.shown());
  engine.scene().DestroyAll();  // the notices go before the stores they listen to
}

}  // namespace
