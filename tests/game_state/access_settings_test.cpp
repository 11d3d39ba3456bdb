#include "game_state/access_settings.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/settings_store.h"
#include "engine/ui/canvas.h"

namespace {

using engine::SettingsStore;

class AccessSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsStore::SetCurrent(&store); }
  void TearDown() override {
    engine::Canvas::SetUserScale(1.0f);
    engine::Input::SetRumbleEnabled(true);
    SettingsStore::SetCurrent(nullptr);
  }
  SettingsStore store{":memory:"};
};

// A first start has the defaults; values the game did not write read as the nearest choice.
TEST_F(AccessSettingsTest, StoredValuesReadAsTheNearestChoice) {
  EXPECT_EQ(AccessSettings::GameSpeedPercent(), 100);
  EXPECT_EQ(AccessSettings::UiScalePercent(), 100);
  EXPECT_FALSE(AccessSettings::ReducedMotion());
  EXPECT_TRUE(AccessSettings::Haptics());
  struct Case {
    int stored, speed, scale;
    bool on;
  };
  const Case cases[] = {
      {85, 85, 100, true},          {70, 70, 100, true},   {90, 85, 100, true},
      {10, 70, 100, true},          {-5, 70, 100, false},  {1000, 100, 150, true},
      {130, 100, 125, true},        {140, 100, 150, true}, {0, 70, 100, false},
      {2147483647, 100, 150, true},
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    store.SetInt(AccessSettings::GAME_SPEED, c.stored);
    store.SetInt(AccessSettings::UI_SCALE, c.stored);
    store.SetInt(AccessSettings::REDUCED_MOTION, c.stored);
    store.SetInt(AccessSettings::HAPTICS, c.stored);
    EXPECT_EQ(AccessSettings::GameSpeedPercent(), c.speed) << c.stored;
    EXPECT_EQ(AccessSettings::UiScalePercent(), c.scale) << c.stored;
    EXPECT_EQ(AccessSettings::ReducedMotion(), c.on) << c.stored;
    EXPECT_EQ(AccessSettings::Haptics(), c.on) << c.stored;
  }
  store.SetString(AccessSettings::GAME_SPEED, "fast");
  EXPECT_EQ(AccessSettings::GameSpeedPercent(), 100);
}

// The interface size and the haptics switch take effect as they are set: every canvas scales,
// and a rumble is remembered but shakes nothing while haptics are off.
TEST_F(AccessSettingsTest, SettingTheSizeAndHapticsAppliesThemAtOnce) {
  AccessSettings::SetUiScalePercent(150);
  EXPECT_EQ(store.GetInt(AccessSettings::UI_SCALE, 0), 150);
  EXPECT_FLOAT_EQ(engine::Canvas::userScale(), 1.5f);
  AccessSettings::SetUiScalePercent(111);  // not a choice: the nearest is stored
  EXPECT_EQ(store.GetInt(AccessSettings::UI_SCALE, 0), 100);
  EXPECT_FLOAT_EQ(engine::Canvas::userScale(), 1.0f);

  AccessSettings::SetHaptics(false);
  EXPECT_EQ(store.GetInt(AccessSettings::HAPTICS, -1), 0);
  const int before = engine::Input::rumbleCount();
  EXPECT_FALSE(engine::Input::RumbleGamepad({1.0f, 1.0f, 0.5f}));
  EXPECT_EQ(engine::Input::rumbleCount(), before + 1);
  EXPECT_FALSE(engine::Input::rumbleEnabled());
  store.SetInt(AccessSettings::HAPTICS, 1);
  AccessSettings::Apply();  // a start with haptics stored on
  EXPECT_TRUE(engine::Input::rumbleEnabled());
}

}  // namespace
