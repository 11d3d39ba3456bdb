#include "engine/services/settings_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
SettingsStore* g_current = nullptr;

// One prepared statement, finalised on scope exit.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) {
      _stmt = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return _stmt != nullptr; }
  sqlite3_stmt* get() const { return _stmt; }
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool IntegrityOk(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check");
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  return text != nullptr && std::string_view(text) == "ok";
}
}  // namespace

SettingsStore::SettingsStore(const std::filesystem::path& path) : _path(path) {
  if (Open()) return;
  const std::string reason = _db != nullptr ? sqlite3_errmsg(_db) : "cannot open";
  Close();
  SetAside();
  Log::Error("Settings store \"" + _path.string() + "\" is unreadable (" + reason + "); " +
             (_setAside ? "moved it to \"" + _setAside->string() + "\" and started a fresh store"
                        : std::string("could not move it aside")));
  if (Open()) return;
  Close();
  // Last resort: keep the game running on a store that lives in memory only.
  Log::Error("Settings store: progress will not be saved in this run");
  _path = ":memory:";
  if (!Open()) Close();
}

SettingsStore::~SettingsStore() {
  if (g_current == this) g_current = nullptr;
  Close();
}

bool SettingsStore::Open() {
  const bool inMemory = _path == ":memory:";
  if (!inMemory && _path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(_path.parent_path(), ec);
  }
  if (sqlite3_open_v2(_path.string().c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_busy_timeout(_db, 2000);
  // Rollback journal with a full sync at every commit: a committed write survives a crash.
  return Exec(_db, "PRAGMA journal_mode=DELETE") && Exec(_db, "PRAGMA synchronous=FULL") &&
         IntegrityOk(_db) &&
         Exec(_db,
              "CREATE TABLE IF NOT EXISTS settings ("
              " key TEXT PRIMARY KEY NOT NULL,"
              " kind INTEGER NOT NULL,"
              " int_value INTEGER,"
              " text_value TEXT)");
}

void SettingsStore::Close() {
  if (_db != nullptr) sqlite3_close(_db);
  _db = nullptr;
}

void SettingsStore::SetAside() {
  if (_path == ":memory:") return;
  std::error_code ec;
  if (!std::filesystem::exists(_path, ec)) return;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path target = _path;
  target += ".corrupt-" + std::to_string(stamp);
  std::filesystem::rename(_path, target, ec);
  if (ec) return;
  _setAside = target;
  // A journal left by the broken file belongs to it, not to the fresh store.
  std::filesystem::path journal = _path;
  journal += "-journal";
  if (std::filesystem::exists(journal, ec)) {
    std::filesystem::path journalTarget = target;
    journalTarget += "-journal";
    std::filesystem::rename(journal, journalTarget, ec);
  }
}

bool SettingsStore::Has(std::string_view key) const {
  Statement q(_db, "SELECT 1 FROM settings WHERE key = ?1");
  if (!q) return false;
  q.BindText(1, key);
  return sqlite3_step(q.get()) == SQLITE_ROW;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  Statement q(_db, "SELECT int_value FROM settings WHERE key = ?1 AND kind = 0");
  if (!q) return defaultValue;
  q.BindText(1, key);
  if (sqlite3_step(q.get()) != SQLITE_ROW) return defaultValue;
  return sqlite3_column_int(q.get(), 0);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Statement q(_db, "SELECT text_value FROM settings WHERE key = ?1 AND kind = 1");
  if (!q) return std::string(defaultValue);
  q.BindText(1, key);
  if (sqlite3_step(q.get()) != SQLITE_ROW) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
  const int size = sqlite3_column_bytes(q.get(), 0);
  return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SettingsStore::Write(std::string_view key, const int* intValue, std::string_view* stringValue) {
  Statement q(_db,
              "INSERT INTO settings (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
              " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
              " int_value = excluded.int_value, text_value = excluded.text_value");
  if (!q) {
    Log::Error("Settings store: cannot write \"" + std::string(key) + "\"");
    return false;
  }
  q.BindText(1, key);
  if (intValue != nullptr) {
    sqlite3_bind_int(q.get(), 2, kKindInt);
    sqlite3_bind_int(q.get(), 3, *intValue);
    sqlite3_bind_null(q.get(), 4);
  } else {
    sqlite3_bind_int(q.get(), 2, kKindString);
    sqlite3_bind_null(q.get(), 3);
    q.BindText(4, *stringValue);
  }
  if (sqlite3_step(q.get()) != SQLITE_DONE) {
    Log::Error("Settings store: cannot write \"" + std::string(key) + "\" (" + sqlite3_errmsg(_db) +
               ")");
    return false;
  }
  if (_onChange) _onChange();
  return true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Write(key, &value, nullptr); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Write(key, nullptr, &value);
}

void SettingsStore::Delete(std::string_view key) {
  Statement q(_db, "DELETE FROM settings WHERE key = ?1");
  if (!q) return;
  q.BindText(1, key);
  if (sqlite3_step(q.get()) == SQLITE_DONE && _onChange) _onChange();
}

void SettingsStore::DeleteAll() {
  if (_db != nullptr && Exec(_db, "DELETE FROM settings") && _onChange) _onChange();
}

SettingsStore* SettingsStore::Current() { return g_current; }
void SettingsStore::SetCurrent(SettingsStore* store) { g_current = store; }

bool Settings::Has(std::string_view key) { return g_current != nullptr && g_current->Has(key); }
int Settings::GetInt(std::string_view key, int defaultValue) {
  return g_current != nullptr ? g_current->GetInt(key, defaultValue) : defaultValue;
}
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return g_current != nullptr ? g_current->GetString(key, defaultValue) : std::string(defaultValue);
}
void Settings::SetInt(std::string_view key, int value) {
  if (g_current != nullptr) g_current->SetInt(key, value);
}
void Settings::SetString(std::string_view key, std::string_view value) {
  if (g_current != nullptr) g_current->SetString(key, value);
}
void Settings::Delete(std::string_view key) {
  if (g_current != nullptr) g_current->Delete(key);
}

std::filesystem::path DefaultDataFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  std::filesystem::path folder = base / "stickman-flight";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace engine
