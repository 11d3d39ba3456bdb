#include "app/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Succeeds only if the whole text is one number that fits T: "60" passes, while "60x", an empty
// text, a leading space or plus sign and an out-of-range value fail. For "60x" out has already
// become 60, so it counts only when the result is true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A decimal like 0.75 (strtof: floating-point from_chars is missing from some standard
// libraries the game builds with).
bool ParseShare(const std::string& text, float& out) {
  // strtof skips leading blanks, and on an empty text it stops where it started, which the last
  // check would take for a complete match.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  // strtof reads "inf" and "nan" as numbers and returns infinity for a value too large for a
  // float; isfinite turns them all away.
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// The window sizes the game opens: a larger offscreen window would need gigabytes of buffers, and
// a window on a display is further fitted to the display when it opens.
constexpr int kMinWidth = 160, kMinHeight = 120, kMaxWidth = 7680, kMaxHeight = 4320;

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. The limits themselves are allowed. Width and height may have changed even when
// the result is false.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width >= kMinWidth && height >= kMinHeight && width <= kMaxWidth && height <= kMaxHeight;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  CommandLine& o = result.options;
  bool atFrameGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--player-model") {
      o.playerModel = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
      o.windowGiven = true;
    } else if (arg == "--show-fps") {
      o.showFps = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--log-frame-times") {
      o.logFrameTimes = true;
    } else if (arg == "--help" || arg == "-h") {
      o.showHelp = true;
    } else if (arg == "--version") {
      o.showVersion = true;
    } else if (arg == "--scene") {
      if (!value(o.scene)) break;
      if (o.scene.empty()) {
        result.error = "--scene needs a scene name";
        break;
      }
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (arg == "--log") {
      if (!value(o.logFile)) break;
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (arg == "--quality") {
      if (!value(o.quality)) break;
      if (o.quality != "low" && o.quality != "medium" && o.quality != "high") {
        result.error = "--quality takes low, medium or high, not \"" + o.quality + "\"";
        break;
      }
    } else if (arg == "--render-scale") {
      if (!value(text)) break;
      float scale = 0.0f;
      if (text == "auto") {
        o.renderScale.reset();
      } else if (ParseShare(text, scale) && scale >= 0.25f && scale <= 1.0f) {
        o.renderScale = scale;
      } else {
        result.error = "--render-scale takes auto or a share from 0.25 to 1, not \"" + text + "\"";
        break;
      }
    } else if (arg == "--seed") {
      if (!value(text)) break;
      uint64_t seed = 0;
      if (!ParseNumber(text, seed)) {
        result.error = "--seed takes a whole number, not \"" + text + "\"";
        break;
      }
      o.seed = seed;
    } else if (arg == "--frames") {
      if (!value(text)) break;
      int frames = 0;
      if (!ParseNumber(text, frames) || frames < 0) {
        result.error = "--frames takes a whole number of frames, not \"" + text + "\"";
        break;
      }
      o.frames = frames;
    } else if (arg == "--at-frame") {
      if (!value(text)) break;
      atFrameGiven = true;
      if (!ParseNumber(text, o.atFrame) || o.atFrame < 1) {
        result.error = "--at-frame takes a frame number from 1, not \"" + text + "\"";
        break;
      }
    } else if (arg == "--window") {
      o.windowGiven = true;
      if (!value(text)) break;
      if (!ParseSize(text, o.windowWidth, o.windowHeight)) {
        result.error = "--window takes a size like 1280x720, from " + std::to_string(kMinWidth) +
                       "x" + std::to_string(kMinHeight) + " to " + std::to_string(kMaxWidth) + "x" +
                       std::to_string(kMaxHeight) + ", not \"" + text + "\"";
        break;
      }
    } else {
      result.error = "unknown option \"" + arg + "\"";
      break;
    }
  }
  if (result.error.empty() && o.fullscreen) {
    for (const std::string& arg : args) {
      if (arg == "--window") result.error = "--window and --fullscreen exclude each other";
    }
  }
  if (result.error.empty() && o.headless && !o.screenshot.empty()) {
    result.error = "--screenshot needs rendering, which --headless runs do not do";
  }
  if (result.error.empty() && atFrameGiven && o.screenshot.empty()) {
    result.error = "--at-frame needs --screenshot";
  }
  return result;
}

std::string UsageText() {
  std::ostringstream out;
  out << "usage: game [options]\n"
         "\n"
         "  --headless           run with no window and no sound, on a fixed 60 Hz clock\n"
         "  --autopilot          let the self-playing pilot fly\n"
         "  --player-model       let a model of a new player fly, from what the screen shows\n"
         "  --scene NAME         start in scene NAME instead of \"Privacy\"\n"
         "  --seed N             seed the random generator (repeatable runs)\n"
         "  --data-dir DIR       keep saved progress and the log in DIR\n"
         "  --frames N           stop after N frames\n"
         "  --screenshot FILE    write a PNG of one frame to FILE (needs rendering)\n"
         "  --at-frame N         the frame --screenshot takes (default 1)\n"
         "  --window WxH         window size (default: the one chosen in the settings, 1280x720;\n"
         "                       at most 7680x4320)\n"
         "  --fullscreen         fill the screen\n"
         "  --log FILE           write the log to FILE instead of game.log in the data folder\n"
         "  --verbose            print the log on the console too (else only its errors)\n"
         "  --quality LEVEL      low, medium or high drawing for this run (default: the stored\n"
         "                       setting, medium when none)\n"
         "  --render-scale S     draw the 3D picture at share S (0.25 to 1) of the window's size;\n"
         "                       auto (the default) draws it smaller while frames overrun\n"
         "  --show-fps           show the frame rate in the window's corner\n"
         "  --log-frame-times    log frame-time percentiles and time per render pass at exit\n"
         "  --version            print the version and exit\n"
         "  --help               print this text and exit\n";
  return out.str();
}
