#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
  bool headless = false;
  bool autopilot = false;
  bool playerModel = false;      // the model of a new player at the keys flies
  std::string scene;             // empty: the first scene ("Privacy")
  std::optional<uint64_t> seed;  // absent: seeded from the system
  std::string dataDir;           // empty: the user's data folder
  std::optional<int> frames;     // stop after this many frames
  std::string logFile;           // empty: game.log in the data folder
  std::string screenshot;        // write a PNG of frame `atFrame` here
  int atFrame = 1;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool windowGiven = false;    // --window or --fullscreen: the stored display settings give way
  bool showFps = false;        // the frame rate in the corner of the window
  bool verbose = false;        // the game's log lines on the console too, not only in the file
  bool logFrameTimes = false;  // frame-time percentiles and per-pass times in the log at exit
  std::string quality;         // "low", "medium" or "high"; empty: the stored setting
  // The cameras' pictures at this fixed share of the window's size; absent: chosen from the
  // frame rate (smaller while frames overrun their budget).
  std::optional<float> renderScale;
  bool showHelp = false;
  bool showVersion = false;
};

struct ParseResult {
  CommandLine options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
