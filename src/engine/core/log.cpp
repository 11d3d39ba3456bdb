/*
 * Takes each log message through one path: the three level functions call Write, which escapes the
 * text and hands it to standard error, the log file and the live captures. All of them share one
 * state, whose mutex guards the settings, the file and the list of captures alike. The quiet flag
 * and the console level hold back standard error only. Captures enter the list when constructed
 * and leave it when destroyed, so Write can fill them through plain pointers.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;  // the audio thread of a sound back end may log too
  std::ofstream file;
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
  if (s.file.is_open()) {
    s.file << Prefix(level) << message << '\n';
    s.file.flush();
  }
  // Captures get the escaped text: a logged line break must be looked for as a backslash and an n.
  for (LogCapture* capture : s.captures) capture->_lines.push_back({level, message});
}

bool Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Closed first because opening a stream that is already open fails. If the new path can't be
  // opened, the old file stays closed.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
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
