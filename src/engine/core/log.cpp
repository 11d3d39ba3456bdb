#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <system_error>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;  // the audio thread of a sound back end may log too
  int file = -1;
  std::string filePath;
  bool fileAtLineStart = true;  // false after a write that stopped inside a line
  size_t linesLost = 0;         // lines the file did not take since the last one it did
  bool quiet = false;
  LogLevel console = LogLevel::Info;
  std::vector<LogCapture*> captures;
};
LogState& State() {
  // Built on first use, so a message logged during static initialisation elsewhere finds it ready.
  static LogState state;
  return state;
}
// Log lines hold names and values from files, the command line and the store: a control character
// among them (a line break, a terminal escape) is written as an escape so that it can neither
// start a forged line nor drive the terminal. That includes the C1 controls encoded in UTF-8.
std::string EscapeControls(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(message.size());
  for (size_t i = 0; i < message.size(); ++i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and pass
    // the test for c < 0x20.
    const auto c = static_cast<unsigned char>(message[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else if (c == 0xc2 && i + 1 < message.size() &&
               static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(message[i + 1]) <= 0x9f) {
      const auto next = static_cast<unsigned char>(message[++i]);
      out += "\\u00";
      out += kHex[next >> 4];
      out += kHex[next & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

// Writes all of `text`, or as much as the file takes; returns false on a failure, with errno set.
bool WriteAll(LogState& s, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(s.file, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    s.fileAtLineStart = text[static_cast<size_t>(n) - 1] == '\n';
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// One line to the file. After a failure the next line tries again, starting on a fresh line (a
// line may have been cut where the disk filled up) with a count of the lines that were lost.
void WriteToFile(LogState& s, const std::string& line) {
  std::string text = s.fileAtLineStart ? std::string() : std::string("\n");
  if (s.linesLost > 0) {
    text += std::string(Prefix(LogLevel::Warning)) + "Log: " + std::to_string(s.linesLost) +
            (s.linesLost == 1 ? " line" : " lines") + " could not be written to this file\n";
  }
  text += line;
  if (WriteAll(s, text)) {
    s.linesLost = 0;
    return;
  }
  if (s.linesLost++ == 0 && !s.quiet) {
    // Said on the console whatever its level: the file is where the detail was meant to go.
    std::cerr << Prefix(LogLevel::Error) << "Cannot write the log file \""
              << EscapeControls(s.filePath) << "\": " << std::strerror(errno)
              << "; its lines are lost until it takes them again\n";
  }
}
}  // namespace

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view rawMessage) {
  const std::string message = EscapeControls(rawMessage);
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.quiet && level >= s.console) {
    std::cerr << Prefix(level) << message << '\n';
  }
  if (s.file >= 0) WriteToFile(s, std::string(Prefix(level)) + message + '\n');
  for (LogCapture* capture : s.captures) capture->_lines.push_back({level, message});
}

bool Log::SetFile(const std::filesystem::path& path, std::string* why) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file >= 0) ::close(s.file);
  s.file = -1;
  s.fileAtLineStart = true;
  s.linesLost = 0;
  if (path.empty()) return true;
  // Not blocking on the open: a pipe with no reader would hold the game before its first frame.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    if (why != nullptr) *why = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    if (why != nullptr) *why = std::strerror(EISDIR);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  s.file = fd;
  s.filePath = path.string();
  return true;
}

void Log::MoveAsideIfLarge(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size <= ROTATE_BYTES) return;
  std::filesystem::path older = path;
  older += ".1";
  std::filesystem::rename(path, older, ec);
}

void Log::SetQuiet(bool quiet) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

void Log::SetConsoleLevel(LogLevel lowest) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.console = lowest;
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
}

bool LogCapture::Contains(std::string_view message) const {
  return Count(message) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
  for (const Line& line : _lines) {
    if (line.level == level && line.message == message) return true;
  }
  return false;
}

size_t LogCapture::Count(std::string_view message) const {
  size_t n = 0;
  for (const Line& line : _lines) n += line.message == message ? 1 : 0;
  return n;
}

}  // namespace engine
