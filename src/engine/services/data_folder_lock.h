#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One copy of the game writes a data folder's save at a time. The first copy to start takes this
// lock and holds it for its whole run; a copy that finds it taken plays on a copy of the save in
// memory, so that two runs never write the same file turn about (the one behind would take the
// other's progress back).
//
// On a desktop it is an advisory lock (flock) on FILE_NAME in the folder, which the system drops
// when the process ends however it ends; the holder writes its process id there so that the
// second copy can say which one it is. In a browser the page takes a lock for the site (web/
// save_lock.js) before the game starts, and this asks the page whether it got it.
class DataFolderLock {
 public:
  enum class State {
    Held,           // this run writes the save
    HeldElsewhere,  // another copy of the game (another tab) does: play in memory
    Unavailable,    // no lock could be made (a read-only folder): the store decides alone
  };
  static constexpr const char* FILE_NAME = "game.lock";

  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return _state; }
  bool heldElsewhere() const { return _state == State::HeldElsewhere; }
  // Who holds it, or why none could be made, as a phrase for the log ("another copy of the
  // game (process 4242) is using it"); empty while held.
  const std::string& reason() const { return _reason; }

 private:
  State _state = State::Unavailable;
  std::string _reason;
  [[maybe_unused]] int _fd = -1;  // the lock file (not in a browser)
};

}  // namespace engine
