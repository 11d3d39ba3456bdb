#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store of integers and strings the game keeps between runs.
//
// Every write is durable when it returns: it is committed to an SQLite file in full-sync mode, so
// a crash or power loss right after SetInt/SetString keeps the value. Writes that must land
// together go inside one Batch: they are committed as one transaction, all or none.
//
// The game never refuses to start because of its own data:
// - a file that SQLite reports as damaged (not a database, corrupt, a failed integrity check) or
//   whose table is not this game's is moved aside (to "<name>.corrupt-<timestamp>"), an error is
//   logged and a fresh store is made in its place;
// - a file that can't be used now (locked or busy, read-only, an I/O or permission error), or
//   something that is not a file at all (a named pipe), is left untouched; the run plays on a
//   store in memory that starts from what could still be read;
// - when a write fails (another program holds the file for longer than a write waits, a full
//   disk), saving stops: that is logged once, every value stays in memory, and the whole of them
//   is written to the file again, in one transaction, at the next write or at the latest a
//   second later (RetrySavingIfDue), and at the end; saving coming back is logged once too.
//
// A key holds either an integer or a string. A value read as the other kind, one outside the
// range the reader asks for, or one that is not a stored integer at all gives the caller's default
// (or the nearest value in range) and is logged once per key.
class SettingsStore {
 public:
  enum class Access {
    ReadWrite,
    // Another copy of the game writes the file: this run starts from what it holds now, in
    // memory, and never writes it.
    ReadOnly,
  };
  // Opens (creating when absent) the store at `path`; ":memory:" gives a store that lasts only as
  // long as the object.
  explicit SettingsStore(const std::filesystem::path& path, Access access = Access::ReadWrite);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Strings longer than this are not the game's: reading one gives the default.
  static constexpr size_t MAX_STRING_BYTES = 64 * 1024;

  bool Has(std::string_view key) const;
  // The stored integer; a value outside the range of int gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The stored integer limited to [minValue, maxValue]: a value outside is clamped.
  int GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void Delete(std::string_view key);
  void DeleteAll();
  // Writes are already durable while saving works; once it has stopped, this tries the file
  // again now (a page being hidden, the game about to close).
  void Flush() { TrySavingAgain(); }

  // Groups the writes made while it lives (on any store access path) into one transaction,
  // committed when the outermost batch ends. Batches nest; a null store makes it do nothing.
  class Batch {
   public:
    explicit Batch(SettingsStore* store = Current());
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore* _store;
  };

  // Called after every commit that reached the file (a single write, or a whole batch): where the
  // file system needs telling that the file changed (a browser's storage), and in tests.
  void SetChangeListener(std::function<void()> listener) { _onChange = std::move(listener); }

  // Called when saving stops and when it comes back (savingStopped() tells which).
  void SetSavingListener(std::function<void()> listener) { _onSavingChange = std::move(listener); }
  // Once saving has stopped, tries the file again when a second has passed since the last try;
  // the game calls it every frame (nothing happens while saving works).
  void RetrySavingIfDue();

  const std::filesystem::path& path() const { return _path; }
  // False only when even a store in memory could not be made (then every write is lost).
  bool usable() const { return _db != nullptr; }
  // True when this run's values live in memory only (the file could not be used, or is another
  // copy's): nothing of the run will be saved.
  bool inMemory() const { return _file == nullptr; }
  // True while the file takes no writes: the values wait in memory to be written again.
  bool savingStopped() const { return _savingStopped; }
  // Where a damaged file was moved when this store was opened, if it was.
  const std::optional<std::filesystem::path>& setAside() const { return _setAside; }

  // The store that game code reads through Settings. Null until the program or a test installs
  // one; reads then give the defaults and writes are dropped.
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

 private:
  struct Op {
    enum class Kind { SetInt, SetString, Delete, DeleteAll } kind;
    std::string key;
    int intValue = 0;
    std::string text;
  };
  enum class Opened { Ok, Damaged, Foreign, Unavailable };

  Opened OpenFile(std::string& reason);
  void OpenMemory(sqlite3* copyFrom);
  void CopyTheFileIntoMemory();
  void Close();
  void CloseFile();
  void SetAside();
  void Perform(const Op& op);
  static int Apply(sqlite3* db, const Op& op);
  static bool CopyRows(sqlite3* from, sqlite3* to);
  void StopSaving(const std::string& reason);
  void TrySavingAgain();
  bool WriteEverything();
  void BeginBatch();
  void EndBatch();
  std::optional<int64_t> ReadInteger(std::string_view key) const;
  void WarnOnce(const std::string& message) const;

  std::filesystem::path _path;
  // Every value lives in a database in memory, which reads use; while the file works, each write
  // goes to it too, so the file holds what the memory does (as of the last commit). While saving
  // is stopped the file stays open and holds what it held then.
  sqlite3* _db = nullptr;
  sqlite3* _file = nullptr;
  std::optional<std::filesystem::path> _setAside;
  int _batchDepth = 0;
  bool _inTransaction = false;
  bool _savingStopped = false;
  std::chrono::steady_clock::time_point _nextAttempt;
  std::function<void()> _onSavingChange;
  mutable std::set<std::string> _warned;  // each warning is logged once
  std::function<void()> _onChange;
};

// Static access to the current store, for the game's stored properties.
class Settings {
 public:
  using Batch = SettingsStore::Batch;
  static bool Has(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static int GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void Delete(std::string_view key);
};

// The user's data folder for this game: $XDG_DATA_HOME/stickman-flight, else
// ~/.local/share/stickman-flight, else (no HOME) one in the temporary folder (created when
// absent). Empty when there is none of them: the run then keeps nothing.
std::filesystem::path DefaultDataFolder();

}  // namespace engine
