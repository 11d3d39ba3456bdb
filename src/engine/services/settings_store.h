#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store of integers and strings the game keeps between runs.
//
// Every write is durable when it returns: it is committed to an SQLite file in full-sync mode, so
// a crash or power loss right after SetInt/SetString keeps the value. A file that is corrupt or
// can't be opened is moved aside (to "<name>.corrupt-<timestamp>"), an error is logged and a fresh
// store is used: the game never refuses to start because of its own data. A key holds either an
// integer or a string; reading it as the other kind gives the caller's default.
class SettingsStore {
 public:
  // Opens (creating when absent) the store at `path`; ":memory:" gives a store that lasts only as
  // long as the object.
  explicit SettingsStore(const std::filesystem::path& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool Has(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void Delete(std::string_view key);
  void DeleteAll();
  // Writes are already durable; kept for callers that want to say so.
  void Flush() {}
  // Called after every change that reached the file (the browser build copies the file to the
  // browser's storage from here).
  void SetChangeListener(std::function<void()> listener) { _onChange = std::move(listener); }

  const std::filesystem::path& path() const { return _path; }
  // False only when even a fresh store could not be made (then every write is lost and logged).
  bool usable() const { return _db != nullptr; }
  // Where a corrupt file was moved when this store was opened, if it was.
  const std::optional<std::filesystem::path>& setAside() const { return _setAside; }

  // The store that game code reads through Settings. Null until the program or a test installs
  // one; reads then give the defaults and writes are dropped.
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

 private:
  bool Open();
  void Close();
  void SetAside();
  bool Write(std::string_view key, const int* intValue, std::string_view* stringValue);

  std::filesystem::path _path;
  sqlite3* _db = nullptr;
  std::optional<std::filesystem::path> _setAside;
  std::function<void()> _onChange;
};

// Static access to the current store, for the game's stored properties.
class Settings {
 public:
  static bool Has(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void Delete(std::string_view key);
};

// The user's data folder for this game: $XDG_DATA_HOME/stickman-flight, else
// ~/.local/share/stickman-flight (created when absent).
std::filesystem::path DefaultDataFolder();

}  // namespace engine
