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
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.quiet && level >= s.console) {
    std::cerr << Prefix(level) << message << '\n';
  }
  if (s.file.is_open()) {
    s.file << Prefix(level) << message << '\n';
    s.file.flush();
  }
  for (LogCapture* capture : s.captures) capture->_lines.push_back({level, std::string(message)});
}

bool Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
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

bool LogCapture::Contains(std::string_view message) const { return Count(message) > 0; }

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
