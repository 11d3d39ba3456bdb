#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A calendar date on the device's local clock.
struct LocalDate {
  int year = 1970;
  int month = 1;  // 1 = January
  int day = 1;
};

// What the game asks of the device outside the engine: quitting, the browser, the network's
// reachability, the clock and the locale.
class ApplicationShell {
 public:
  virtual ~ApplicationShell() = default;

  // Ends the program after the current frame.
  virtual void Quit() = 0;
  // Opens `url` in the user's browser. Only http:// and https:// addresses are opened; anything
  // else is logged and refused (false). True when the opener was started.
  virtual bool OpenUrl(std::string_view url) = 0;
  // Whether the device has a network connection beyond its own loopback. Asks nothing of the
  // network itself.
  virtual bool InternetReachable() = 0;
  // Today on the device's local clock.
  virtual LocalDate Today() = 0;
  // The full name of month 1..12 in the device's current locale (English when it has none);
  // a month outside 1..12 is clamped onto it.
  virtual std::string MonthName(int month) = 0;

  // Whether `url` is an address OpenUrl opens: http or https, a host, and no blanks, quotes or
  // control characters.
  static bool IsWebAddress(std::string_view url);

  // The installed shell; a RecordingShell until start-up installs the desktop one.
  static ApplicationShell& Current();
  static void SetCurrent(ApplicationShell* shell);
};

// The desktop's shell: quit through the engine, pages through the desktop's opener
// ("xdg-open", started with fork/exec and the address as its one argument, never a shell), the
// network interfaces for reachability, the C library's local time and the locale's LC_TIME names.
class DesktopShell : public ApplicationShell {
 public:
  // `opener` is the program that opens addresses, looked up on PATH.
  explicit DesktopShell(std::string opener = "xdg-open");

  void Quit() override;
  bool OpenUrl(std::string_view url) override;
  bool InternetReachable() override;
  LocalDate Today() override;
  std::string MonthName(int month) override;

 private:
  std::string _opener;
};

// A shell that leaves the machine alone: it records every call, opens nothing, and reports the
// clock, the reachability and the month names it is given. Quit still asks the engine to stop.
// Used by tests, headless runs and as the default.
class RecordingShell : public ApplicationShell {
 public:
  void Quit() override;
  bool OpenUrl(std::string_view url) override;
  bool InternetReachable() override;
  LocalDate Today() override;
  std::string MonthName(int month) override;

  // Every call, in order: "Quit", "OpenUrl <address>", "InternetReachable", "Today",
  // "MonthName <n>".
  std::vector<std::string> calls;
  std::vector<std::string> openedUrls;
  int quitCount = 0;
  bool reachable = false;
  // The date Today reports; the device's own clock when unset (year 0).
  LocalDate today{0, 1, 1};
  // English month names unless a test sets others.
  std::vector<std::string> monthNames;
};

// English month names, 1 = "January".
std::string EnglishMonthName(int month);

}  // namespace engine
