/*
 * Parses the process arguments and either prints an error, the help or the version, or hands the
 * options to RunGame, whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/platform/launch_clock.h"

#ifndef GAME_VERSION
#define GAME_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  engine::MillisecondsSinceLaunch();  // starts the clock where the kernel's start time is unknown
  std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseCommandLine(args);
  // Comes before the help, so "--help --bogus" reports the error and exits with 2.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "game: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::printf("game %s\n", GAME_VERSION);
    return 0;
  }
  return RunGame(parsed.options);
}
