#include "app/data_folder.h"

#include <system_error>

#include "app/command_line.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

DataFolder::DataFolder(const CommandLine& options, const std::string& storageProblem)
    : _path(options.dataDir.empty() ? engine::DefaultDataFolder() : fs::path(options.dataDir)) {
  if (!_path.empty()) {
    std::error_code ec;
    fs::create_directories(_path, ec);
    _lock.emplace(_path);
  }
  OpenTheLog(options);
  if (_path.empty()) {
    engine::Log::Error(
        "No data folder: HOME and XDG_DATA_HOME are not set and the temporary folder cannot be "
        "used; this run plays on a store in memory, so its progress will not be saved");
  } else if (_lock->state() == engine::DataFolderLock::State::Unavailable) {
    engine::Log::Warning("The data folder \"" + _path.string() + "\" cannot be locked (" +
                         _lock->reason() + "); another copy of the game could write the same save");
  }
  OpenTheStore(storageProblem);
}

DataFolder::~DataFolder() {
  _store.reset();
  engine::Log::SetFile({});
}

void DataFolder::OpenTheLog(const CommandLine& options) {
#ifdef __EMSCRIPTEN__
  // In the browser the log goes to the console; its file stays out of the persistent storage.
  const fs::path defaultLog = "/tmp/game.log";
#else
  const fs::path defaultLog = _path.empty() ? fs::path() : _path / "game.log";
#endif
  const fs::path logFile = options.logFile.empty() ? defaultLog : fs::path(options.logFile);
  // The console tells the story (StoryLog); the detail is in the file unless asked for.
  if (!options.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  if (logFile.empty()) return;
  // A second copy writes its lines into the same log, and leaves the first copy's file where it is.
  if (!_lock || !_lock->heldElsewhere()) engine::Log::MoveAsideIfLarge(logFile);
  std::string why;
  if (!engine::Log::SetFile(logFile, &why)) {
    engine::Log::Error("Cannot write the log file \"" + logFile.string() + "\" (" + why +
                       "); this run keeps no log file");
  }
}

void DataFolder::OpenTheStore(const std::string& storageProblem) {
  // In the browser the data folder lives on the browser's storage, which may be refused (private
  // browsing); then this run keeps its progress in memory.
  if (!storageProblem.empty()) {
    engine::Log::Error("The browser's storage cannot be used (" + storageProblem +
                       "); progress will not be saved in this run");
  }
  if (_path.empty() || !storageProblem.empty()) {
    _memoryText = _path.empty() ? "Not saving: there is no folder to save in"
                                : "Not saving: the browser keeps no storage for this page";
    _store = std::make_unique<engine::SettingsStore>(":memory:");
    return;
  }
  const fs::path file = _path / "settings.db";
  if (_lock->heldElsewhere()) {
    engine::Log::Error("Settings store \"" + file.string() + "\": " + _lock->reason() +
                       "; this run plays on a copy of it in memory, so its progress will not be "
                       "saved");
    _store = std::make_unique<engine::SettingsStore>(file, engine::SettingsStore::Access::ReadOnly);
    return;
  }
  _store = std::make_unique<engine::SettingsStore>(file);
}

std::string DataFolder::NotSavingText() const {
  if (!_memoryText.empty()) return _memoryText;
  if (_lock && _lock->heldElsewhere()) {
#ifdef __EMSCRIPTEN__
    return "Not saving: the game is open in another tab";
#else
    return "Not saving: another copy of the game is running";
#endif
  }
  if (_store->inMemory()) return "Not saving: the save file cannot be used";
  if (_store->savingStopped()) return "Saving paused: the save is busy";
  return {};
}
