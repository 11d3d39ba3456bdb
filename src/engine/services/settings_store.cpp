/*
 * Keeps typed settings in a SQLite file together with a copy in memory. Opening checks the file
 * and loads it into the copy; reads use only the copy, and Perform applies a write to the copy and
 * then to the file. When the file cannot be opened or written, it is closed and the run goes on
 * with the copy alone, which a null _file marks. Batches group the file's writes into one
 * transaction, counted by _batchDepth. The Settings functions forward to the current store and
 * fall back to the caller's default when there is none.
 */
#include "engine/services/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
// These numbers are written to the `kind` column, so changing them would make existing stores
// unreadable.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
// Not owned; the store's destructor clears it if it still points there.
SettingsStore* g_current = nullptr;

// One prepared statement, finalised on scope exit.
class Statement {
 public:
  // A null connection or a failed prepare leaves the statement empty, so callers test it before
  // binding or stepping.
  Statement(sqlite3* db, const char* sql) {
    if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) {
      _stmt = nullptr;
    }
  }
  // Finalising a null statement does nothing, so an empty one needs no test.
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return _stmt != nullptr; }
  sqlite3_stmt* get() const { return _stmt; }
  void BindText(int index, std::string_view text) {
    // Parameters count from 1. The length is passed because a view need not end in a zero, and
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text may go away after the call.
    sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLite's word for what went wrong with `db`, or the code's when there is no connection.
std::string Reason(sqlite3* db, int rc) {
  // sqlite3_errmsg describes the latest call on the connection, so the reason must be fetched
  // before another call or the close.
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool IsDamage(int rc) {
  // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779,
  // and 779 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string TypeName(int sqliteType) {
  switch (sqliteType) {
    case SQLITE_INTEGER:
      return "a whole number";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "binary data";
    default:
      // Reached for SQL NULL.
      return "nothing";
  }
}

std::string KindName(int kind) {
  switch (kind) {
    case kKindInt:
      return "a whole number";
    case kKindString:
      return "a text";
    default:
      // Keeps the number for the log: a row of kind 7 reads "a value of unknown kind 7".
      return "a value of unknown kind " + std::to_string(kind);
  }
}

// Runs at every open and changes nothing when the table exists. The column names and their order
// must match the text that OpenFile and OpenMemory compare with, and the primary key is what the
// ON CONFLICT clause in Apply relies on.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";
}  // namespace

// Ends in one of three states: file and copy, a fresh file after the old one was set aside, or
// memory alone. Which one depends on what OpenFile finds.
SettingsStore::SettingsStore(const std::filesystem::path& path) : _path(path) {
  if (_path == ":memory:") {
    // _file stays null, so Perform stops after the write to memory and _onChange is not called.
    OpenMemory(nullptr);
    return;
  }
  std::string reason;
  const Opened opened = OpenFile(reason);
  if (opened == Opened::Ok) {
    OpenMemory(_file);
    // Perform ignores writes when there is no copy in memory, so the file is of no use without it.
    if (_db == nullptr) CloseFile();
    return;
  }

  if (opened == Opened::Unavailable) {
    // Not the file's fault: keep it for the next run and play on what can be read of it now.
    Log::Error("Settings store \"" + _path.string() + "\" cannot be used now (" + reason +
               "); the file is left untouched and this run plays on a store in memory, so its "
               "progress will not be saved");
    CloseFile();
    sqlite3* reader = nullptr;
    // A file that cannot be written may still be readable, so the earlier values are loaded
    // through a second, read-only connection.
    const bool readable = sqlite3_open_v2(_path.string().c_str(), &reader, SQLITE_OPEN_READONLY,
                                          nullptr) == SQLITE_OK;
    OpenMemory(readable ? reader : nullptr);
    // SQLite can hand back a connection even when opening fails, so it is closed either way;
    // closing null does nothing.
    sqlite3_close(reader);
    return;
  }

  // The connection is closed first, so that this store no longer holds the file while it is
  // renamed.
  CloseFile();
  SetAside();
  const std::string what = opened == Opened::Damaged ? "is damaged" : "is not this game's store";
  Log::Error("Settings store \"" + _path.string() + "\" " + what + " (" + reason + "); " +
             (_setAside ? "moved it to \"" + _setAside->string() + "\" and started a fresh store"
                        : std::string("could not move it aside")));
  // Tried again only if the old file really moved; otherwise the same file would be met once more.
  if (_setAside && OpenFile(reason) == Opened::Ok) {
    OpenMemory(_file);
    if (_db == nullptr) CloseFile();
    return;
  }
  CloseFile();
  // Last resort: keep the game running on a store that lives in memory only.
  Log::Error("Settings store: progress will not be saved in this run");
  OpenMemory(nullptr);
}

SettingsStore::~SettingsStore() {
  // Otherwise the Settings functions would go on using a destroyed store.
  if (g_current == this) g_current = nullptr;
  Close();
}

// Opens and checks the file, filling `reason` on failure. Unavailable means the file must be left
// in place, while Damaged and Foreign let the constructor move it. A failure can leave _file open,
// so the caller must call CloseFile.
SettingsStore::Opened SettingsStore::OpenFile(std::string& reason) {
  if (_path.has_parent_path()) {
    std::error_code ec;
    // The error is not examined here: if the folder is missing, the open below fails and gives the
    // reason.
    std::filesystem::create_directories(_path.parent_path(), ec);
  }
  int rc = sqlite3_open_v2(_path.string().c_str(), &_file,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    reason = Reason(_file, rc);
    return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
  }
  sqlite3_extended_result_codes(_file, 1);
  // Waits up to 2000 ms for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(_file, 2000);
  // SQLite may open a write-protected file read-only although writing was asked for. Testing now
  // finds this before the first write does.
  if (sqlite3_db_readonly(_file, "main") == 1) {
    reason = "the file is read-only";
    return Opened::Unavailable;
  }
  // Rollback journal with a full sync at every commit: a committed write survives a crash.
  for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
    rc = Exec(_file, sql);
    if (rc != SQLITE_OK) {
      reason = Reason(_file, rc);
      return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
    }
  }
  {
    // A sound file answers with the single row "ok"; otherwise the rows describe problems, and the
    // first becomes the reason. The block finalises the statement before anything else can close
    // the connection.
    Statement check(_file, "PRAGMA quick_check");
    rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(_file);
    if (rc != SQLITE_ROW) {
      reason = Reason(_file, rc);
      return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (text == nullptr || std::string_view(text) != "ok") {
      reason = "integrity check: " + std::string(text != nullptr ? text : "no answer");
      return Opened::Damaged;
    }
  }
  {
    // A "settings" object that is not a table of the four columns the game writes.
    Statement kind(_file, "SELECT type FROM sqlite_schema WHERE name = 'settings'");
    // The inner query sorts by cid, so the names are joined in table order and can be compared as
    // one text.
    Statement columns(_file,
                      "SELECT group_concat(name, ',') FROM"
                      " (SELECT name FROM pragma_table_info('settings') ORDER BY cid)");
    if (!kind || !columns) {
      reason = Reason(_file, sqlite3_errcode(_file));
      return Opened::Unavailable;
    }
    // No row means a new file without the table, which goes straight on to the schema.
    if (sqlite3_step(kind.get()) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 0));
      const auto* names = sqlite3_step(columns.get()) == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0))
                              : nullptr;
      // A view called "settings" is foreign, and so is a table with one extra column, since the
      // joined names must match exactly.
      if (type == nullptr || std::string_view(type) != "table" || names == nullptr ||
          std::string_view(names) != "key,kind,int_value,text_value") {
        reason = "its \"settings\" is a " + std::string(type != nullptr ? type : "?") +
                 " of columns (" + (names != nullptr ? names : "") + ")";
        return Opened::Foreign;
      }
    }
  }
  rc = Exec(_file, kSchema);
  if (rc != SQLITE_OK) {
    reason = Reason(_file, rc);
    return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
  }
  return Opened::Ok;
}

// Makes the copy that reads use, loaded from `copyFrom` unless that is null. On failure _db is
// null: reads then give defaults and writes are ignored.
void SettingsStore::OpenMemory(sqlite3* copyFrom) {
  if (sqlite3_open(":memory:", &_db) != SQLITE_OK) {
    // A failed open may still have allocated a connection, which has to be released.
    sqlite3_close(_db);
    _db = nullptr;
    return;
  }
  if (copyFrom != nullptr) {
    // What the file holds now (committed values only), or nothing when it cannot be read.
    if (sqlite3_backup* copy = sqlite3_backup_init(_db, "main", copyFrom, "main")) {
      // -1 copies all pages in one step. The result is not tested; the column check below looks at
      // what arrived.
      sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    }
  }
  // A copy whose table is not the game's is dropped: the memory store must take every write.
  std::string names;
  {
    Statement columns(_db,
                      "SELECT group_concat(name, ',') FROM"
                      " (SELECT name FROM pragma_table_info('settings') ORDER BY cid)");
    // group_concat over no rows gives NULL, so `names` stays empty when there is no table, and the
    // schema below creates it.
    if (columns && sqlite3_step(columns.get()) == SQLITE_ROW &&
        sqlite3_column_text(columns.get(), 0) != nullptr) {
      names = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    }
  }
  if (!names.empty() && names != "key,kind,int_value,text_value") {
    sqlite3_close(_db);
    _db = nullptr;
    if (sqlite3_open(":memory:", &_db) != SQLITE_OK) {
      sqlite3_close(_db);
      _db = nullptr;
      return;
    }
  }
  if (_db != nullptr && Exec(_db, kSchema) != SQLITE_OK) {
    sqlite3_close(_db);
    _db = nullptr;
  }
}

void SettingsStore::Close() {
  CloseFile();
  if (_db != nullptr) sqlite3_close(_db);
  // Cleared so that a second Close finds nothing left to do.
  _db = nullptr;
}

void SettingsStore::CloseFile() {
  if (_file != nullptr) sqlite3_close(_file);
  _file = nullptr;
  // Closing the connection rolls back an unfinished transaction, so the flag must go with it.
  _inTransaction = false;
}

// Renames the rejected file. _setAside is filled only when that worked, and the constructor relies
// on this to decide whether a fresh file can be made.
void SettingsStore::SetAside() {
  std::error_code ec;
  if (!std::filesystem::exists(_path, ec)) return;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path target = _path;
  // += adds to the file name without a separator: "store.db" at second 1000 becomes
  // "store.db.corrupt-1000".
  target += ".corrupt-" + std::to_string(stamp);
  std::filesystem::rename(_path, target, ec);
  if (ec) return;
  _setAside = target;
  // A journal left by the broken file belongs to it, not to the fresh store.
  std::filesystem::path journal = _path;
  // SQLite finds a journal by the database's name plus "-journal", so one left behind could be
  // played back into the fresh store.
  journal += "-journal";
  if (std::filesystem::exists(journal, ec)) {
    std::filesystem::path journalTarget = target;
    journalTarget += "-journal";
    std::filesystem::rename(journal, journalTarget, ec);
  }
}

// Runs one operation on either connection, so that file and copy get the same change. Setting a
// key replaces the whole row: a text stored over a number also clears int_value.
int SettingsStore::Apply(sqlite3* db, const Op& op) {
  if (op.kind == Op::Kind::DeleteAll) return Exec(db, "DELETE FROM settings");
  Statement q(db, op.kind == Op::Kind::Delete
                      ? "DELETE FROM settings WHERE key = ?1"
                      : "INSERT INTO settings (key, kind, int_value, text_value)"
                        " VALUES (?1, ?2, ?3, ?4)"
                        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
                        " int_value = excluded.int_value, text_value = excluded.text_value");
  // A statement that could not be prepared must not be reported as success, so an error code of
  // SQLITE_OK is replaced by SQLITE_ERROR.
  if (!q) return sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : SQLITE_ERROR;
  q.BindText(1, op.key);
  if (op.kind == Op::Kind::SetInt) {
    sqlite3_bind_int(q.get(), 2, kKindInt);
    sqlite3_bind_int(q.get(), 3, op.intValue);
    sqlite3_bind_null(q.get(), 4);
  } else if (op.kind == Op::Kind::SetString) {
    sqlite3_bind_int(q.get(), 2, kKindString);
    sqlite3_bind_null(q.get(), 3);
    q.BindText(4, op.text);
  }
  const int rc = sqlite3_step(q.get());
  // A finished write answers SQLITE_DONE, turned into SQLITE_OK for the callers. Deleting a key
  // that does not exist also counts as success.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SettingsStore::Perform(const Op& op) {
  if (_db == nullptr) return;
  // The copy in memory takes every write first: it is what reads see, and what the run goes on
  // with if the file fails.
  if (const int rc = Apply(_db, op); rc != SQLITE_OK) {
    // Only a warning: the write still goes on to the file.
    WarnOnce("Settings store: a write to the store in memory failed (" + Reason(_db, rc) + ")");
  }
  if (_file == nullptr) return;
  if (const int rc = Apply(_file, op); rc != SQLITE_OK) {
    // The message is built while the connection is open, because FallBackToMemory closes it.
    FallBackToMemory("cannot write \"" + op.key + "\": " + Reason(_file, rc));
  } else if (_batchDepth == 0 && _onChange) {
    // Within a batch this is left to EndBatch, which calls it once for the whole group.
    _onChange();
  }
}

void SettingsStore::FallBackToMemory(const std::string& reason) {
  Log::Error("Settings store \"" + _path.string() + "\": " + reason +
             "; the game plays on with a store in memory, so this run's progress will not be "
             "saved");
  // An open batch is undone on the file (all or none); the copy in memory keeps its writes.
  if (_inTransaction) Exec(_file, "ROLLBACK");
  // From here on _file is null, so later writes reach only the copy and an open batch ends without
  // a commit.
  CloseFile();
}

// Batches nest: begin, begin, end, end starts one transaction at the first call and commits at the
// last. The depth is counted even without a file, so that each EndBatch still has its match.
void SettingsStore::BeginBatch() {
  if (_batchDepth++ > 0 || _file == nullptr) return;
  // IMMEDIATE takes the write lock now, so a locked file is noticed here and not at a write
  // halfway through the group.
  const int rc = Exec(_file, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    _inTransaction = true;
  } else {
    FallBackToMemory("cannot start a write: " + Reason(_file, rc));
  }
}

void SettingsStore::EndBatch() {
  // An end without a begin is ignored. At depth 2 this drops to 1 and returns; at depth 1 it drops
  // to 0 and commits.
  if (_batchDepth == 0 || --_batchDepth > 0) return;
  if (_file == nullptr || !_inTransaction) return;
  const int rc = Exec(_file, "COMMIT");
  if (rc != SQLITE_OK) {
    // _inTransaction is still set here, which makes FallBackToMemory roll the group back.
    FallBackToMemory("cannot save a group of values: " + Reason(_file, rc));
    return;
  }
  // Cleared before the callback, so that a batch opened inside it can set the flag for itself.
  _inTransaction = false;
  if (_onChange) _onChange();
}

// A null store makes a batch that does nothing. Otherwise the store must outlive the batch, whose
// destructor uses it.
SettingsStore::Batch::Batch(SettingsStore* store) : _store(store) {
  if (_store != nullptr) _store->BeginBatch();
}

SettingsStore::Batch::~Batch() {
  if (_store != nullptr) _store->EndBatch();
}

void SettingsStore::WarnOnce(const std::string& message) const {
  // insert reports true only the first time a message is seen. Messages that include a value are
  // logged again when the value differs.
  if (_warned.insert(message).second) Log::Warning(message);
}

// True for any row with this key, even one whose kind the typed reads would reject.
bool SettingsStore::Has(std::string_view key) const {
  Statement q(_db, "SELECT 1 FROM settings WHERE key = ?1");
  if (!q) return false;
  q.BindText(1, key);
  return sqlite3_step(q.get()) == SQLITE_ROW;
}

// Reads in 64 bits, so that GetIntInRange can recognise a number too large for int before it is
// cut.
std::optional<int64_t> SettingsStore::ReadInteger(std::string_view key) const {
  Statement q(_db, "SELECT kind, int_value FROM settings WHERE key = ?1");
  if (!q) return std::nullopt;
  q.BindText(1, key);
  if (sqlite3_step(q.get()) != SQLITE_ROW) return std::nullopt;
  const int kind = sqlite3_column_int(q.get(), 0);
  // SQLite does not force a column to its declared type, so both the kind and the actual storage
  // type must agree.
  const int type = sqlite3_column_type(q.get(), 1);
  if (kind != kKindInt || type != SQLITE_INTEGER) {
    WarnOnce("Settings store: \"" + std::string(key) + "\" holds " +
             (kind == kKindInt ? TypeName(type) : KindName(kind)) +
             ", not a whole number; the default is used");
    return std::nullopt;
  }
  return sqlite3_column_int64(q.get(), 1);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  // The full int range tells GetIntInRange to answer an oversized number with the default, as
  // there is no narrower limit to clamp to.
  return GetIntInRange(key, defaultValue, std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max());
}

// Clamps to the nearer limit: for 0 to 100 a stored 150 reads as 100 and -5 as 0. A missing or
// mistyped value gives the default as it is, even if that lies outside the range.
int SettingsStore::GetIntInRange(std::string_view key, int defaultValue, int minValue,
                                 int maxValue) const {
  const std::optional<int64_t> value = ReadInteger(key);
  if (!value) return defaultValue;
  if (*value >= minValue && *value <= maxValue) return static_cast<int>(*value);
  constexpr int64_t kIntMin = std::numeric_limits<int>::min();
  constexpr int64_t kIntMax = std::numeric_limits<int>::max();
  if (*value < kIntMin || *value > kIntMax) {
    // Not a value the game wrote: cut to 32 bits it would read as some unrelated number.
    WarnOnce("Settings store: \"" + std::string(key) + "\" = " + std::to_string(*value) +
             " does not fit a 32-bit whole number; " +
             (minValue == kIntMin && maxValue == kIntMax
                  ? "the default " + std::to_string(defaultValue) + " is used"
                  : "read as " + std::to_string(*value < minValue ? minValue : maxValue)));
    // A stored 3000000000 gives the default through GetInt, but 100 when the range is 0 to 100.
    if (minValue == kIntMin && maxValue == kIntMax) return defaultValue;
  } else {
    WarnOnce("Settings store: \"" + std::string(key) + "\" = " + std::to_string(*value) +
             " is outside " + std::to_string(minValue) + " to " + std::to_string(maxValue) +
             "; read as " + std::to_string(*value < minValue ? minValue : maxValue));
  }
  return *value < minValue ? minValue : maxValue;
}

// Gives the default for a missing key, a value of another type or a text over MAX_STRING_BYTES.
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Statement q(_db, "SELECT kind, text_value FROM settings WHERE key = ?1");
  if (!q) return std::string(defaultValue);
  q.BindText(1, key);
  if (sqlite3_step(q.get()) != SQLITE_ROW) return std::string(defaultValue);
  const int kind = sqlite3_column_int(q.get(), 0);
  const int type = sqlite3_column_type(q.get(), 1);
  if (kind != kKindString || type != SQLITE_TEXT) {
    WarnOnce("Settings store: \"" + std::string(key) + "\" holds " +
             (kind == kKindString ? TypeName(type) : KindName(kind)) +
             ", not a text; the default is used");
    return std::string(defaultValue);
  }
  // The size is in bytes and is tested before the text is copied into a string.
  const size_t size = static_cast<size_t>(sqlite3_column_bytes(q.get(), 1));
  if (size > MAX_STRING_BYTES) {
    WarnOnce("Settings store: \"" + std::string(key) + "\" holds a text of " +
             std::to_string(size) +
             " bytes, longer than any the game writes; the "
             "default is used");
    return std::string(defaultValue);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1));
  // Passing the size keeps zero bytes inside the text, where a plain C string would stop.
  return text != nullptr ? std::string(text, size) : std::string();
}

void SettingsStore::SetInt(std::string_view key, int value) {
  // The braces follow the order of Op's fields: kind, key, number, text. Those an operation does
  // not use stay zero or empty.
  Perform({Op::Kind::SetInt, std::string(key), value, {}});
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Perform({Op::Kind::SetString, std::string(key), 0, std::string(value)});
}

void SettingsStore::Delete(std::string_view key) {
  Perform({Op::Kind::Delete, std::string(key), 0, {}});
}

void SettingsStore::DeleteAll() {
  Perform({Op::Kind::DeleteAll, {}, 0, {}});
}

SettingsStore* SettingsStore::Current() {
  return g_current;
}
void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current = store;
}

bool Settings::Has(std::string_view key) {
  // Without a current store no key exists, reads give the caller's default and writes are dropped.
  return g_current != nullptr && g_current->Has(key);
}
int Settings::GetInt(std::string_view key, int defaultValue) {
  return g_current != nullptr ? g_current->GetInt(key, defaultValue) : defaultValue;
}
int Settings::GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue) {
  return g_current != nullptr ? g_current->GetIntInRange(key, defaultValue, minValue, maxValue)
                              : defaultValue;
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

// Prefers XDG_DATA_HOME, then .local/share under HOME, then the temporary folder; a variable set
// to nothing counts as unset. With XDG_DATA_HOME at /data the result is /data/stickman-flight.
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
  // A failure is not reported here and the path is returned all the same, so the folder may not
  // exist.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace engine
