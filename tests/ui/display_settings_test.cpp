#include "ui/display_settings.h"

#include <gtest/gtest.h>

#include "engine/services/settings_store.h"

namespace {

// A first start opens the default window; a stored size out of range opens the nearest size the
// game allows, and a value that is not a number the default.
TEST(DisplaySettingsTest, StoredSizesAreLimited) {
  engine::SettingsStore store(":memory:");
  engine::SettingsStore::SetCurrent(&store);
  EXPECT_EQ(DisplaySettings::WindowSize(), DisplaySettings::DEFAULT_SIZE);
  EXPECT_FALSE(DisplaySettings::Fullscreen());

  struct Case {
    int width, height;
    DisplaySettings::Size read;
  };
  for (const Case& c :
       {Case{1600, 900, {1600, 900}}, Case{0, -1, DisplaySettings::MIN_SIZE},
        Case{100000, 2147483647, DisplaySettings::MAX_SIZE}, Case{800, 20000, {800, 4320}}}) {
    store.SetInt(DisplaySettings::WINDOW_WIDTH, c.width);
    store.SetInt(DisplaySettings::WINDOW_HEIGHT, c.height);
    EXPECT_EQ(DisplaySettings::WindowSize(), c.read) << c.width << "x" << c.height;
  }
  store.SetString(DisplaySettings::WINDOW_WIDTH, "wide");
  EXPECT_EQ(DisplaySettings::WindowSize().width, DisplaySettings::DEFAULT_SIZE.width);

  // Without a window (headless, tests) a change is only stored.
  DisplaySettings::SetWindowSize({10, 10});
  EXPECT_EQ(store.GetInt(DisplaySettings::WINDOW_WIDTH), DisplaySettings::MIN_SIZE.width);
  DisplaySettings::SetFullscreen(true);
  EXPECT_TRUE(DisplaySettings::Fullscreen());

  // The browser's fullscreen on the first tap is on until the player turns it off.
  EXPECT_TRUE(DisplaySettings::FullscreenOnTap());
  DisplaySettings::SetFullscreenOnTap(false);
  EXPECT_FALSE(DisplaySettings::FullscreenOnTap());
  EXPECT_EQ(store.GetInt(DisplaySettings::FULLSCREEN_ON_TAP, 1), 0);
  engine::SettingsStore::SetCurrent(nullptr);
}

}  // namespace
