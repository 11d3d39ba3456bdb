#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The one log of the game. Messages are written one line each, to standard error and to the log
// file when one is set, as "[info] message" and so on. Control characters in a message are
// written as escapes ("\n", "\x1b"), so that text from outside can't forge or break lines.
//
// A line the file does not take (a full disk) is counted, and standard error says so once; each
// later line tries again, and the first that lands starts on a line of its own after a warning
// of how many were lost.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Opens (appending) the log file; an empty path closes it. Returns false when the file can't
  // be opened, with the reason in `why` when given.
  static bool SetFile(const std::filesystem::path& path, std::string* why = nullptr);
  // Moves a regular file at `path` larger than ROTATE_BYTES to "<path>.1", replacing an older
  // one: called at start before SetFile, so that a folder holds at most about twice that much
  // of log (a run adds a few kilobytes a level).
  static void MoveAsideIfLarge(const std::filesystem::path& path);
  static constexpr std::uintmax_t ROTATE_BYTES = 1024 * 1024;
  // Silences standard error (the file and captures still get everything).
  static void SetQuiet(bool quiet);
  // Writes only messages at `lowest` or above to standard error (Info, the default: all).
  static void SetConsoleLevel(LogLevel lowest);
};

// Records every message logged while it exists, for tests. Captures nest.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return _lines; }
  // True when a message equal to `message` was logged (at `level`, if given).
  bool Contains(std::string_view message) const;
  bool Contains(LogLevel level, std::string_view message) const;
  size_t Count(std::string_view message) const;
  void Clear() { _lines.clear(); }

 private:
  friend class Log;
  std::vector<Line> _lines;
};

}  // namespace engine
