#include "engine/services/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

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

  // Runs `write` in a child process with the store open, and kills the child with SIGKILL at the
  // moment `write` calls the function it is given (which never returns): a power cut or a killed
  // game at exactly that point. Returns the child's wait status.
  using Writer =
      std::function<void(engine::SettingsStore&, const std::function<void()>& killedHere)>;
  int KillAWriter(const Writer& write) {
    // The child sends one byte through this pipe when it reaches the chosen point. The parent
    // blocks until it arrives, so the kill cannot come before the writes under test.
    int ready[2];
    if (::pipe(ready) != 0) {
      ADD_FAILURE() << "no pipe";
      return 0;
    }
    const pid_t child = ::fork();
    if (child < 0) {
      ADD_FAILURE() << "no fork";
      return 0;
    }
    // The child must never return into the test framework, or the rest of the tests would run
    // twice. It either waits to be killed or leaves through _exit.
    if (child == 0) {
      ::close(ready[0]);
      engine::Log::SetQuiet(true);
      // Opened after the fork on purpose: an SQLite connection must not be carried from a parent
      // into its child.
      engine::SettingsStore store(file);
      write(store, [&] {
        const char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        // pause returns after a signal that was handled, hence the loop.
        for (;;) ::pause();  // killed here, store still open
      });
      ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own writing end, so if the child dies early this read gives 0
    // instead of waiting for ever. It is an EXPECT so that the child is still killed and reaped
    // after a failure.
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    // Callers can use WIFSIGNALED on this to tell a killed child from one that ran past its writer
    // and exited with 1.
    return status;
  }

  fs::path folder;
  fs::path file;
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheCallersDefaultAndKindsStayApart) {
  engine::SettingsStore store(file);
  EXPECT_FALSE(store.Has("LEVEL"));
  EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
  EXPECT_EQ(store.GetString("NAME", "aaaaaaaaa"), "aaaaaaaaa");

  store.SetInt("LEVEL", 3);
  // C3 A9 is the UTF-8 form of an accented letter, so text outside ASCII has to come back byte for
  // byte.
  store.SetString("NAME", "Dalry \xC3\xA9");
  EXPECT_TRUE(store.Has("LEVEL"));
  EXPECT_EQ(store.GetInt("LEVEL", -1), 3);
  EXPECT_EQ(store.GetString("NAME"), "Dalry \xC3\xA9");
  // Reading a key as the other kind gives the default; the 3 is not turned into "3".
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
  // Clears the static pointer first, so that a store installed elsewhere cannot affect the result.
  engine::SettingsStore::SetCurrent(nullptr);
  EXPECT_EQ(engine::Settings::GetInt("LEVEL", 4), 4);
  engine::Settings::SetInt("LEVEL", 5);  // dropped, no crash
  engine::SettingsStore store(":memory:");
  engine::SettingsStore::SetCurrent(&store);
  engine::Settings::SetInt("LEVEL", 5);
  EXPECT_EQ(engine::Settings::GetInt("LEVEL", 4), 5);
  // The pointer refers to a local store and must be cleared before that store is destroyed.
  engine::SettingsStore::SetCurrent(nullptr);
}

TEST_F(SettingsStoreTest, AWriteSurvivesTheWriterBeingKilledRightAfterItReturns) {
  // Neither write is inside a batch, so each must have reached the file by the time its call
  // returns; the killed child gets no chance to close the store.
  const int status = KillAWriter([](engine::SettingsStore& store, const auto& killedHere) {
    store.SetInt("LEVEL", 12);
    store.SetString("LOCATION_NAME", "Angel Port");
    killedHere();
  });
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
    // The filler bytes make the file longer than a bare line of text, and the closing brace below
    // flushes it to disk before the store opens it.
    for (int i = 0; i < 2000; ++i) garbage << static_cast<char>(i * 37);
  }
  engine::LogCapture log;
  // Quiet does not keep lines from the capture: the single error is still counted below.
  engine::Log::SetQuiet(true);
  engine::SettingsStore store(file);
  engine::Log::SetQuiet(false);
  ASSERT_TRUE(store.setAside());
  EXPECT_TRUE(fs::exists(*store.setAside())) << "the broken file is kept for inspection";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  // The message must name the new path, so that a user can find the file that was moved.
  EXPECT_NE(log.lines()[0].message.find(store.setAside()->string()), std::string::npos);
  EXPECT_NE(log.lines()[0].message.find("is damaged (file is not a database)"), std::string::npos)
      << log.lines()[0].message;

  EXPECT_TRUE(store.usable());
  EXPECT_EQ(store.GetInt("LEVEL", 0), 0);
  store.SetInt("LEVEL", 2);
  // Opened while the first store is still alive, which shows that the value went to the file and
  // not just to memory.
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

// Raw SQL on the store's file, as a damaged or hostile save would have it.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT returns from the function it stands in, so this helper has to return void, and a
  // failure here does not stop the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, ALockedFileIsLeftUntouchedAndTheRunPlaysInMemory) {
  {
    engine::SettingsStore first(file);
    first.SetInt("LEVEL", 7);
  }
  // Another program holds the file (a second copy of the game, a backup tool).
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the file's lock without changing anything and holds it until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  {
    engine::SettingsStore store(file);
    engine::Log::SetQuiet(false);
    // A locked file is healthy and in use, so it must not be moved away like a damaged one.
    EXPECT_FALSE(store.setAside());
    EXPECT_TRUE(store.inMemory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("cannot be used now (database is locked)"),
              std::string::npos)
        << log.lines()[0].message;
    store.SetInt("LEVEL", 9);  // played in memory
    EXPECT_EQ(store.GetInt("LEVEL", 0), 9);
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The one entry is the store's own file; a copy set aside would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "nothing moved aside";
  engine::SettingsStore reopened(file);
  EXPECT_FALSE(reopened.inMemory());
  // The 9 was written only in memory and is not carried back, so the file still gives 7.
  EXPECT_EQ(reopened.GetInt("LEVEL", 0), 7) << "the saved progress is still there";
}

TEST_F(SettingsStoreTest, AStoreOfAnotherSchemaIsSetAsideAndRebuilt) {
  // The table has the expected name but other columns, so the store must look at its layout and
  // not just at whether the table exists.
  Sql(file,
      "CREATE TABLE settings (name TEXT, value BLOB); INSERT INTO settings VALUES ('LEVEL', 3)");
  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  engine::SettingsStore store(file);
  engine::Log::SetQuiet(false);
  ASSERT_TRUE(store.setAside());
  EXPECT_FALSE(store.inMemory());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].message.find("is not this game's store"), std::string::npos);
  store.SetInt("LEVEL", 4);
  engine::SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("LEVEL", 0), 4);
}

// Another program (a backup or sync tool) holds the file for 3 s, longer than a write waits:
// saving stops with one line in the log, the run goes on with every value, and once the file is
// free again the values kept in memory land in it, with one line saying so.
TEST_F(SettingsStoreTest, SavingStopsWhileAnotherProcessHoldsTheFileAndComesBackAfter) {
  engine::SettingsStore store(file);
  store.SetInt("LEVEL", 5);
  store.SetString("LOCATION_NAME", "Angel Port");
  store.SetInt("DESTINATION_POINT", 8);

  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    const bool locked = sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == 0;
    const char byte = locked ? 1 : 0;
    (void)!::write(held[1], &byte, 1);
    ::sleep(3);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(held[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the other process holds the file";
  const auto heldSince = std::chrono::steady_clock::now();

  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  store.SetInt("LEVEL", 6);  // waits for the lock, then saving stops
  EXPECT_TRUE(store.savingStopped());
  EXPECT_FALSE(store.inMemory()) << "the file stays this run's";
  store.SetInt("LEVEL", 7);
  store.Delete("DESTINATION_POINT");
  {
    engine::Settings::Batch batch(&store);
    store.SetInt("CURRENT_POINT", 2);
    store.SetInt("LAST_DESTINATION_LEVEL", 7);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - heldSince, std::chrono::milliseconds(2900))
      << "only the first write waits for the lock";
  EXPECT_EQ(store.GetInt("LEVEL", 0), 7);
  EXPECT_EQ(store.GetInt("CURRENT_POINT", 0), 2);
  ASSERT_EQ(log.lines().size(), 1u) << "saving stopping is logged once";
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.lines()[0].message.find("saving stopped"), std::string::npos);

  // The game asks every frame; the file is tried again once a second.
  int commits = 0;
  store.SetChangeListener([&] { ++commits; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (store.savingStopped() && std::chrono::steady_clock::now() < deadline) {
    store.RetrySavingIfDue();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  engine::Log::SetQuiet(false);
  int status = 0;
  ::waitpid(holder, &status, 0);
  ::close(held[0]);
  ::close(held[1]);
  ASSERT_FALSE(store.savingStopped()) << "saving came back once the file was free";
  EXPECT_EQ(commits, 1);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].message.find("saving again"), std::string::npos);

  engine::SettingsStore reader(file, engine::SettingsStore::Access::ReadOnly);
  EXPECT_EQ(reader.GetInt("LEVEL", 0), 7);
  EXPECT_EQ(reader.GetInt("CURRENT_POINT", 0), 2);
  EXPECT_EQ(reader.GetInt("LAST_DESTINATION_LEVEL", 0), 7);
  EXPECT_EQ(reader.GetString("LOCATION_NAME"), "Angel Port");
  EXPECT_FALSE(reader.Has("DESTINATION_POINT")) << "a delete made while stopped lands too";

  store.SetInt("LEVEL", 8);  // and saving goes on as before
  engine::SettingsStore later(file, engine::SettingsStore::Access::ReadOnly);
  EXPECT_EQ(later.GetInt("LEVEL", 0), 8);
}

// Values still waiting when the run ends get one last try.
TEST_F(SettingsStoreTest, ValuesWaitingAtTheEndAreWrittenWhenTheFileIsFree) {
  engine::LogCapture log;
  {
    engine::SettingsStore store(file);
    store.SetInt("LEVEL", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::Log::SetQuiet(true);
    store.SetInt("LEVEL", 2);
    EXPECT_TRUE(store.savingStopped());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  engine::Log::SetQuiet(false);
  EXPECT_EQ(log.lines().size(), 2u) << "stopped, then saved at the end";
  engine::SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("LEVEL", 0), 2);
}

// Something else in the file's place is never opened: a named pipe would block the open (or the
// first read) for ever, a device would feed it without end.
TEST_F(SettingsStoreTest, WhatIsNotAFileIsLeftAloneAndTheRunPlaysInMemoryAtOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  for (const Case& c : {Case{"a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
                        Case{"a link to a device",
                             [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }}}) {
    fs::remove(file);
    c.make(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(10);  // a hang fails the case instead of the whole test binary
      engine::Log::SetQuiet(true);
      engine::LogCapture log;
      engine::SettingsStore store(file);
      store.SetInt("LEVEL", 3);
      const bool ok = store.inMemory() && store.GetInt("LEVEL", 0) == 3 && !store.setAside() &&
                      log.lines().size() == 1 &&
                      log.lines()[0].message.find("not a file") != std::string::npos;
      ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.what << (WIFSIGNALED(status) ? ": the store hung" : ": not played in memory");
    EXPECT_FALSE(fs::is_regular_file(file)) << c.what << " left in place";
  }
}

// A crafted file whose triggers refuse every write: only its rows come into memory, so the run
// still advances (the file itself takes nothing, and saving stops).
TEST_F(SettingsStoreTest, OnlyTheRowsOfTheFileComeIntoMemory) {
  {
    engine::SettingsStore create(file);
    create.SetInt("LEVEL", 4);
  }
  Sql(file,
      "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
      "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
      "CREATE TRIGGER no_delete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
      "CREATE VIEW level AS SELECT int_value FROM settings WHERE key = 'LEVEL'");
  for (const auto access :
       {engine::SettingsStore::Access::ReadWrite, engine::SettingsStore::Access::ReadOnly}) {
    engine::Log::SetQuiet(true);
    {
      engine::SettingsStore store(file, access);
      EXPECT_EQ(store.GetInt("LEVEL", 0), 4);
      store.SetInt("LEVEL", 5);
      store.Delete("LEVEL");
      store.SetInt("LEVEL", 6);
      EXPECT_EQ(store.GetInt("LEVEL", 0), 6) << "the level advances within the run";
    }
    engine::Log::SetQuiet(false);
  }
}

// A second copy of the game (another holds the data folder) starts from the save and never
// writes it.
TEST_F(SettingsStoreTest, AReadOnlyStoreStartsFromTheFileAndNeverWritesIt) {
  {
    engine::SettingsStore first(file);
    first.SetInt("LEVEL", 7);
    first.SetString("MAP_ROUTE", "1,4");
  }
  const auto written = fs::last_write_time(file);
  {
    engine::LogCapture log;
    engine::SettingsStore second(file, engine::SettingsStore::Access::ReadOnly);
    EXPECT_TRUE(second.inMemory());
    EXPECT_EQ(second.GetInt("LEVEL", 0), 7);
    second.SetInt("LEVEL", 3);
    second.SetString("MAP_ROUTE", "9");
    second.DeleteAll();
    EXPECT_FALSE(second.Has("LEVEL"));
    EXPECT_TRUE(log.lines().empty()) << "whoever opened it read-only says why";
  }
  EXPECT_EQ(fs::last_write_time(file), written);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  engine::SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("LEVEL", 0), 7);
  EXPECT_EQ(reopened.GetString("MAP_ROUTE"), "1,4");
}

TEST_F(SettingsStoreTest, ABatchLandsWholeOrNotAtAll) {
  KillAWriter([](engine::SettingsStore& store, const auto& killedHere) {
    store.SetInt("LEVEL", 1);
    engine::SettingsStore::Batch batch(&store);
    store.SetInt("LEVEL", 2);
    // At the kill both batched writes are uncommitted, so reopening must give the earlier LEVEL of
    // 1 and no CURRENT_POINT at all.
    store.SetInt("CURRENT_POINT", 4);
    killedHere();  // inside the batch
  });

  engine::SettingsStore store(file);
  EXPECT_EQ(store.GetInt("LEVEL", 0), 1);
  EXPECT_FALSE(store.Has("CURRENT_POINT"));

  int commits = 0;
  // The listener runs once for each commit, so counting its calls shows when a batch really ends.
  store.SetChangeListener([&] { ++commits; });
  {
    engine::SettingsStore::Batch outer(&store);
    store.SetInt("LEVEL", 2);
    {
      engine::SettingsStore::Batch inner(&store);
      store.SetInt("CURRENT_POINT", 4);
    }
    // The inner batch has ended here, yet nothing is committed until the outer one closes; the
    // count then goes from 0 to 1.
    EXPECT_EQ(commits, 0) << "an inner batch commits with the outer one";
  }
  EXPECT_EQ(commits, 1);
  engine::SettingsStore reader(file);
  EXPECT_EQ(reader.GetInt("LEVEL", 0), 2);
  EXPECT_EQ(reader.GetInt("CURRENT_POINT", 0), 4);
}

// Values no version of the game wrote: each read gives the default (or the nearest value in the
// range the reader asks for) and each key is logged once, however often it is read.
TEST_F(SettingsStoreTest, HostileStoredValuesAreReadSafelyAndLoggedOnce) {
  { engine::SettingsStore create(file); }
  // The columns are key, kind (0 for a whole number, 1 for a text), whole number and text.
  // 4294967297 is 2^32 + 1, which would pass for 1 if cut to 32 bits. hex() writes two characters
  // for each byte, so 35000 zero bytes become a text of 70000. The store was opened and closed
  // just before, so that the table exists with its proper layout.
  Sql(file,
      "INSERT INTO settings VALUES ('BIG', 0, 4294967297, NULL), ('NEG', 0, -9223372036854775808, "
      "NULL),"
      " ('REAL', 0, 2.5, NULL), ('TEXT_IN_INT', 0, 'seven', NULL), ('BLOB', 0, x'00ff', NULL),"
      " ('KIND9', 9, 3, NULL), ('NAME', 1, NULL, 'Angel Port'), ('BLOB_NAME', 1, NULL, x'0102'),"
      " ('LONG', 1, NULL, hex(zeroblob(35000))), ('HIGH', 0, 2000000, NULL), ('LOW', 0, -40, "
      "NULL)");
  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  engine::SettingsStore store(file);
  struct IntCase {
    const char* key;
    int expected;
  };
  // The second pass repeats every read, so a warning that is not remembered would double the
  // number of lines.
  for (int pass = 0; pass < 2; ++pass) {
    for (const IntCase& c : {IntCase{"BIG", -1},
                             {"NEG", -1},
                             {"REAL", -1},
                             {"TEXT_IN_INT", -1},
                             {"BLOB", -1},
                             {"KIND9", -1},
                             {"NAME", -1}}) {
      EXPECT_EQ(store.GetInt(c.key, -1), c.expected) << c.key;
    }
    // A value outside the range gives the nearest end and not the default: 2000000 becomes 1000
    // and -40 becomes 0. BIG becomes 1000 too, although a plain GetInt gives the default for it,
    // so the range is applied to the full 64-bit value.
    EXPECT_EQ(store.GetIntInRange("HIGH", 0, 0, 1000), 1000);
    EXPECT_EQ(store.GetIntInRange("LOW", 5, 0, 1000), 0);
    EXPECT_EQ(store.GetIntInRange("BIG", 5, 0, 1000), 1000);
    EXPECT_EQ(store.GetString("BLOB_NAME", "d"), "d");
    EXPECT_EQ(store.GetString("LONG", "d"), "d");
    EXPECT_EQ(store.GetString("HIGH", "d"), "d");
    EXPECT_EQ(store.GetString("NAME", "d"), "Angel Port");
  }
  engine::Log::SetQuiet(false);
  // Seven keys through GetInt, three through GetIntInRange and three through GetString make 13.
  // BIG and HIGH count twice because they are misread in two ways, and reading NAME as a text adds
  // nothing.
  EXPECT_EQ(log.lines().size(), 13u) << "one warning for each bad key and way of reading it";
  for (const char* expected :
       {"\"BIG\" = 4294967297 does not fit a 32-bit whole number; the default -1 is used",
        "\"HIGH\" = 2000000 is outside 0 to 1000; read as 1000",
        "\"REAL\" holds a real number, not a whole number",
        "\"HIGH\" holds a whole number, not a text", "\"BLOB_NAME\" holds binary data, not a text",
        "\"LONG\" holds a text of 70000 bytes", "\"BLOB\" holds binary data, not a whole number",
        "\"KIND9\" holds a value of unknown kind 9, not a whole number",
        "\"TEXT_IN_INT\" holds a text, not a whole number"}) {
    bool found = false;
    for (const auto& line : log.lines())
      found = found || line.message.find(expected) != std::string::npos;
    EXPECT_TRUE(found) << expected;
  }
}

// With no HOME and a temporary folder that does not exist there is no folder to save in; the
// game is told so instead of failing.
TEST(DefaultDataFolderTest, NoHomeAndNoTemporaryFolderGiveNone) {
  const auto saved = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto home = saved("HOME"), xdg = saved("XDG_DATA_HOME"), tmp = saved("TMPDIR");
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("TMPDIR", "/does/not/exist", 1);
  EXPECT_EQ(engine::DefaultDataFolder(), fs::path());
  for (const auto& [name, value] :
       {std::pair{"HOME", home}, std::pair{"XDG_DATA_HOME", xdg}, std::pair{"TMPDIR", tmp}}) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
}

}  // namespace
