#pragma once

#include <array>

namespace engine {
class SettingsStore;
}

// The desktop window's fullscreen switch and size, kept in the settings store and applied to the
// open window at once. Start-up opens the window with them unless the command line says
// otherwise. Phones and the browser have neither a window size nor a fullscreen switch of the
// game's own: there Available() is false and the settings screen leaves them out. The browser
// instead asks for the whole screen (held in landscape) at the player's first tap, unless its
// switch here is off.
// A stored size out of range reads as the nearest allowed size; a stored value that is not a
// number reads as the default.
class DisplaySettings {
 public:
  static constexpr const char* FULLSCREEN = "FULLSCREEN";
  static constexpr const char* WINDOW_WIDTH = "WINDOW_WIDTH";
  static constexpr const char* WINDOW_HEIGHT = "WINDOW_HEIGHT";
  static constexpr const char* FULLSCREEN_ON_TAP = "WEB_FULLSCREEN_ON_TAP";
  struct Size {
    int width = 1280;
    int height = 720;
    friend bool operator==(const Size&, const Size&) = default;
  };
  static constexpr Size DEFAULT_SIZE{1280, 720};
  static constexpr Size MIN_SIZE{640, 360};
  static constexpr Size MAX_SIZE{7680, 4320};
  // The sizes the settings screen offers.
  static constexpr std::array<Size, 4> SIZES{{{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}}};

  static bool Available();
  // From the current store (the defaults without one), or from `store` (start-up, before the
  // store is installed).
  static bool Fullscreen();
  static Size WindowSize();
  static bool Fullscreen(const engine::SettingsStore& store);
  static Size WindowSize(const engine::SettingsStore& store);
  // Store and apply to the open window, if there is one.
  static void SetFullscreen(bool fullscreen);
  static void SetWindowSize(Size size);
  // The browser's switch: fullscreen and landscape on the first tap (on by default).
  static bool FullscreenOnTap();
  static void SetFullscreenOnTap(bool on);
};
