#include "engine/services/app_shell.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <langinfo.h>
#include <locale.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::array<const char*, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// `text` with control characters replaced, so that an address can't forge log lines.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 256));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

int ClampMonth(int month) {
  return std::clamp(month, 1, 12);
}

void RequestEngineQuit() {
  if (Engine::Exists()) {
    Engine::Current().RequestQuit();
  } else {
    Log::Warning("Quit asked for with no engine running");
  }
}

LocalDate DeviceToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

#ifndef __EMSCRIPTEN__
// `program` as found on PATH (or as given when it holds a slash); empty when nowhere.
std::string FindOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return access(program.c_str(), X_OK) == 0 ? program : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (folder.empty()) continue;  // an empty entry would mean the working folder: not searched
    const std::string candidate = std::string(folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}
#endif

}  // namespace

bool ApplicationShell::IsWebAddress(std::string_view url) {
  size_t schemeEnd = 0;
  if (url.starts_with("https://")) {
    schemeEnd = 8;
  } else if (url.starts_with("http://")) {
    schemeEnd = 7;
  } else {
    return false;
  }
  if (url.size() > 2048) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == ' ' || c == '"' || c == '\'' || c == '<' || c == '>' ||
        c == '\\' || c == '`') {
      return false;
    }
  }
  const size_t hostEnd = url.find_first_of("/?#", schemeEnd);
  const std::string_view host = url.substr(
      schemeEnd, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - schemeEnd);
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

std::string EnglishMonthName(int month) {
  return kEnglishMonths[ClampMonth(month) - 1];
}

// --- desktop ---------------------------------------------------------------------------------

DesktopShell::DesktopShell(std::string opener) : _opener(std::move(opener)) {}

void DesktopShell::Quit() {
  RequestEngineQuit();
}

bool DesktopShell::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Error("Refused to open \"" + Printable(url) + "\": not an http or https address");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser a page opens in a new tab (the game's own tab stays where it is), cut off
  // from the game's page; a blocked pop-up is reported like a missing opener. ("noopener" would
  // make every open look blocked: the browser then returns no window.)
  const std::string address(url);
  const int opened = EM_ASM_INT(
      {
        var tab = window.open(UTF8ToString($0), '_blank');
        if (!tab) return 0;
        tab.opener = null;
        return 1;
      },
      address.c_str());
  if (opened == 0) Log::Error("Cannot open \"" + address + "\": the browser blocked the new tab");
  return opened != 0;
#else
  const std::string program = FindOnPath(_opener);
  if (program.empty()) {
    Log::Error("Cannot open \"" + std::string(url) + "\": \"" + _opener + "\" was not found");
    return false;
  }
  // Everything the children need is made before forking: between fork and exec only
  // async-signal-safe calls are allowed (sound and other threads may hold the allocator's lock).
  const std::string address(url);
  std::array<char*, 3> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(address.c_str()), nullptr};
  std::array<int, 2> report{};
  if (pipe2(report.data(), O_CLOEXEC) != 0) {
    Log::Error("Cannot open \"" + address + "\": " + std::strerror(errno));
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    Log::Error("Cannot open \"" + address + "\": " + std::strerror(errno));
    return false;
  }
  if (child == 0) {
    // The child starts the opener in a grandchild and leaves at once, so that the opener is
    // adopted by init and never lingers as a zombie of the game.
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      // The browser the opener starts must not inherit the game's files and sockets: every
      // descriptor above the standard three goes, except the report pipe (closed by the exec).
      const auto keep = static_cast<unsigned>(report[1]);
      if (keep > 3) close_range(3, keep - 1, 0);
      close_range(keep + 1, ~0U, 0);
      execv(argv[0], argv.data());
      const int error = errno;
      (void)!write(report[1], &error, sizeof(error));
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes on a successful exec; an exec failure writes its errno first.
  int execError = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &execError, sizeof(execError));
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Error("Cannot open \"" + address + "\": the opener could not be started");
    return false;
  }
  if (got == static_cast<ssize_t>(sizeof(execError))) {
    Log::Error("Cannot open \"" + address + "\": " + std::strerror(execError));
    return false;
  }
  return true;
#endif
}

bool DesktopShell::InternetReachable() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
  }
  freeifaddrs(list);
  return reachable;
#endif
}

LocalDate DesktopShell::Today() {
  return DeviceToday();
}

std::string DesktopShell::MonthName(int month) {
  month = ClampMonth(month);
  // The user's LC_TIME (from LC_ALL, LC_TIME or LANG). Names in a locale whose texts are not
  // UTF-8 would come out garbled on screen, so those give English, as the C locale does.
  locale_t locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return EnglishMonthName(month);
  std::string name;
  const std::string codeset = nl_langinfo_l(CODESET, locale);
  if (codeset == "UTF-8" || codeset == "utf8") {
    name = nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), locale);
  }
  freelocale(locale);
  return name.empty() ? EnglishMonthName(month) : name;
}

// --- recording -------------------------------------------------------------------------------

void RecordingShell::Quit() {
  calls.emplace_back("Quit");
  ++quitCount;
  RequestEngineQuit();
}

bool RecordingShell::OpenUrl(std::string_view url) {
  calls.push_back("OpenUrl " + std::string(url));
  if (!IsWebAddress(url)) {
    Log::Error("Refused to open \"" + Printable(url) + "\": not an http or https address");
    return false;
  }
  openedUrls.emplace_back(url);
  return true;
}

bool RecordingShell::InternetReachable() {
  calls.emplace_back("InternetReachable");
  return reachable;
}

LocalDate RecordingShell::Today() {
  calls.emplace_back("Today");
  return today.year != 0 ? today : DeviceToday();
}

std::string RecordingShell::MonthName(int month) {
  calls.push_back("MonthName " + std::to_string(month));
  month = ClampMonth(month);
  if (monthNames.size() >= 12) return monthNames[static_cast<size_t>(month - 1)];
  return EnglishMonthName(month);
}

}  // namespace engine
