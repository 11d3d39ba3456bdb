#include "engine/services/data_folder_lock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

DataFolderLock::DataFolderLock(const std::filesystem::path&) {
  // The page asked for the site's lock before main ran, and left here why it did not get it.
  _reason = emscripten_run_script_string("String(Module.gameSaveHeldElsewhere || '')");
  _state = _reason.empty() ? State::Held : State::HeldElsewhere;
}

DataFolderLock::~DataFolderLock() = default;

#else

namespace {
// The process id the holder wrote into the lock file, if it is one.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
  if (n <= 0) return {};
  std::string id(text, static_cast<size_t>(n));
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
  return id;
}
}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / FILE_NAME;
  // Not blocking, not following a link: whatever sits in the lock's place, the game starts.
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (_fd < 0) {
    _reason = "cannot open \"" + path.string() + "\": " + std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    _reason = "\"" + path.string() + "\" is not a regular file";
    ::close(_fd);
    _fd = -1;
    return;
  }
  if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      const std::string holder = HolderOf(_fd);
      _state = State::HeldElsewhere;
      _reason = "another copy of the game" + (holder.empty() ? "" : " (process " + holder + ")") +
                " is using it";
    } else {
      _reason = "cannot lock \"" + path.string() + "\": " + std::strerror(errno);
    }
    ::close(_fd);
    _fd = -1;
    return;
  }
  _state = State::Held;
  const std::string id = std::to_string(::getpid()) + "\n";
  if (::ftruncate(_fd, 0) == 0) (void)!::pwrite(_fd, id.data(), id.size(), 0);
}

DataFolderLock::~DataFolderLock() {
  // Closing the last descriptor drops the lock; the file stays for the next run.
  if (_fd >= 0) ::close(_fd);
}

#endif

}  // namespace engine
