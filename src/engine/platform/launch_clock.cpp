#include "engine/platform/launch_clock.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <time.h>
#include <unistd.h>
#define GAME_LAUNCH_FROM_PROC 1
#endif

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

#ifdef GAME_LAUNCH_FROM_PROC
// Milliseconds since boot at which this process started, from /proc/self/stat (field 22, in
// clock ticks); negative when it cannot be read.
double ProcessStartSinceBoot() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1.0;
  // The command name (field 2) is in parentheses and may hold spaces: count from after it.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int index = 3; index <= 22; ++index) {
    if (!(fields >> field)) return -1.0;
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return -1.0;
  return std::stod(field) * 1000.0 / static_cast<double>(ticks);
}

double BootClockMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
#endif

}  // namespace

double MillisecondsSinceLaunch() {
#ifdef GAME_LAUNCH_FROM_PROC
  static const double started = ProcessStartSinceBoot();
  if (started >= 0.0) return BootClockMilliseconds() - started;
#endif
  static const Clock::time_point first = Clock::now();
  return std::chrono::duration<double, std::milli>(Clock::now() - first).count();
}

void LogLaunchMilestone(const std::string& what) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  const double ms = MillisecondsSinceLaunch();
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!logged.insert(what).second) return;
  }
  Log::Info(what + " after " + std::to_string(static_cast<long>(std::lround(ms))) + " ms");
}

}  // namespace engine
