#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/data_folder_lock.h"
#include "engine/services/settings_store.h"

struct CommandLine;

// The folder a run keeps its progress and its log in, as start-up opens it: the folder's lock
// first (one copy of the game writes a save at a time), then the log, then the store.
//
// - The copy that holds the lock moves a log over Log::ROTATE_BYTES aside and writes the store.
// - A copy that finds the lock taken (another copy, another browser tab) logs beside the first
//   one and plays on a copy of the store in memory, saying so.
// - With no folder at all (no HOME, no usable temporary folder) or a browser that refuses its
//   storage, the run keeps no log file and plays in memory, saying so.
//
// Lives for the whole run; at its end the store is closed and then the log file.
class DataFolder {
 public:
  // `storageProblem`: why the browser's storage could not be opened (empty when it could).
  DataFolder(const CommandLine& options, const std::string& storageProblem);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Empty when there is none.
  const std::filesystem::path& path() const { return _path; }
  engine::SettingsStore& store() { return *_store; }
  // Why this run's progress is not being saved, in a few words for the screen; empty while it is.
  std::string NotSavingText() const;

 private:
  void OpenTheLog(const CommandLine& options);
  void OpenTheStore(const std::string& storageProblem);

  std::filesystem::path _path;
  std::optional<engine::DataFolderLock> _lock;
  std::unique_ptr<engine::SettingsStore> _store;
  std::string _memoryText;  // what NotSavingText says when the run never had a file
};
