/*
 * Pins how the control options travel between the settings store, the values held in memory, the
 * tilt events and the settings screen. The first fixture installs an in-memory store and counts
 * tilt events; the second builds a screen full of toggles on top of it. ControlsPrefs is static
 * and outlives a test, so each test reloads it from its own store before reading an option. Tilt
 * is special: it is stored and announced as set, yet reads back as off.
 */
#include "airplane/controls_prefs.h"

#include <gtest/gtest.h>

#include "airplane/controls_setting.h"
#include "engine/services/settings_store.h"
#include "engine/ui/toggle.h"
#include "support/engine_fixture.h"

namespace {

using engine::Settings;

// Counts the tilt events.
struct TiltListener {
  int enabled = 0;
  int disabled = 0;
  void HandleEnabled() { ++enabled; }
  void HandleDisabled() { ++disabled; }
};

class ControlsPrefsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetCurrent(&store);
    // Subscribed before any reload, because a reload raises one of the two events itself.
    ControlsPrefs::OnTiltEnabledEvent.Add(&tilt, &TiltListener::HandleEnabled);
    ControlsPrefs::OnTiltDisabledEvent.Add(&tilt, &TiltListener::HandleDisabled);
  }
  void TearDown() override {
    // The events are static and hold the address of a member of this fixture; left subscribed, the
    // next test would call into a destroyed listener.
    ControlsPrefs::OnTiltEnabledEvent.Remove(&tilt, &TiltListener::HandleEnabled);
    ControlsPrefs::OnTiltDisabledEvent.Remove(&tilt, &TiltListener::HandleDisabled);
    test::EngineTest::TearDown();
    engine::SettingsStore::SetCurrent(nullptr);
  }

  engine::SettingsStore store{":memory:"};
  TiltListener tilt;
};

TEST_F(ControlsPrefsTest, FirstRunWritesTheDefaults) {
  ControlsPrefs::Reload();
  // The fallback of -1 tells a key that was never written from one stored as 0.
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_ROLL_ENABLED, -1), 1);
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_MOUSE_ENABLED, -1), 0);
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED, -1), 1);
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_INVERSE_PITCH, -1), 0);
  EXPECT_TRUE(ControlsPrefs::IsRollEnabled());
  EXPECT_FALSE(ControlsPrefs::IsMouseEnabled());
  EXPECT_FALSE(ControlsPrefs::IsInversePitch());
  // The stored tilt option is on, but tilt steering is off in this game.
  EXPECT_FALSE(ControlsPrefs::IsTiltEnabled());
  // The event follows the stored value, 1, and not what IsTiltEnabled() answers.
  EXPECT_EQ(tilt.enabled, 1);
  EXPECT_EQ(tilt.disabled, 0);
}

TEST_F(ControlsPrefsTest, LoadsOnlyStoredOnesAsTrueAndRewritesTheRest) {
  Settings::SetInt(ControlsPrefs::PREF_KEY_ROLL_ENABLED, 0);
  Settings::SetInt(ControlsPrefs::PREF_KEY_MOUSE_ENABLED, 2);  // not 1: off
  Settings::SetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED, 0);
  // Inverse pitch missing: off, since the roll key says this is not a first run.
  ControlsPrefs::Reload();
  EXPECT_FALSE(ControlsPrefs::IsRollEnabled());
  EXPECT_FALSE(ControlsPrefs::IsMouseEnabled());
  EXPECT_FALSE(ControlsPrefs::IsInversePitch());
  // The load also repairs the store: the 2 has become 0, and the missing key below now exists.
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_MOUSE_ENABLED, -1), 0);
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_INVERSE_PITCH, -1), 0);
  EXPECT_EQ(tilt.disabled, 1);

  Settings::SetInt(ControlsPrefs::PREF_KEY_INVERSE_PITCH, 1);
  // The roll key is still there, so this does not count as a first run; the missing option loads
  // as off and is written back.
  Settings::Delete(ControlsPrefs::PREF_KEY_MOUSE_ENABLED);
  ControlsPrefs::Reload();
  EXPECT_TRUE(ControlsPrefs::IsInversePitch());
  EXPECT_FALSE(ControlsPrefs::IsMouseEnabled());
  EXPECT_TRUE(Settings::Has(ControlsPrefs::PREF_KEY_MOUSE_ENABLED));
}

TEST_F(ControlsPrefsTest, SettersWriteThroughAndTiltRaisesEveryTime) {
  ControlsPrefs::Reload();
  // Drops the event counted during the reload. Assigning keeps the listener at the same address,
  // so its subscriptions stay valid.
  tilt = {};
  ControlsPrefs::SetIsTiltEnabled(true);
  ControlsPrefs::SetIsTiltEnabled(true);
  // The second call changes nothing and is announced all the same: the setter does not compare
  // with the old value.
  EXPECT_EQ(tilt.enabled, 2);
  EXPECT_FALSE(ControlsPrefs::IsTiltEnabled());
  ControlsPrefs::SetIsTiltEnabled(false);
  EXPECT_EQ(tilt.disabled, 1);
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED, -1), 0);

  ControlsPrefs::SetIsInversePitch(true);
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_INVERSE_PITCH, -1), 1);
  ControlsPrefs::SetIsMouseEnabled(true);
  ControlsPrefs::SetIsRollEnabled(false);
  // What is on disk is what the next run sees.
  ControlsPrefs::Reload();
  EXPECT_TRUE(ControlsPrefs::IsInversePitch());
  EXPECT_TRUE(ControlsPrefs::IsMouseEnabled());
  EXPECT_FALSE(ControlsPrefs::IsRollEnabled());
}

class ControlsSettingTest : public ControlsPrefsTest {
 protected:
  engine::Toggle& AddToggle(const std::string& name, engine::Ref<engine::Toggle>& field) {
    engine::Toggle& toggle = Create(name).AddComponent<engine::Toggle>();
    // Switched off silently, so a toggle found on later was switched on by the screen and no
    // handler has run.
    toggle.SetIsOnWithoutNotify(false);
    field = &toggle;
    return toggle;
  }

  // A fresh visit of the settings screen with every toggle assigned and off.
  ControlsSetting& Screen() {
    // Clears the earlier visit first, so that a search of the scene finds the new screen.
    // References and toggle pointers from that visit are dead from here on.
    engine.scene().DestroyAll();
    ControlsSetting& screen = Create("ControlsSetting").AddComponent<ControlsSetting>();
    classic = &AddToggle("Classic", screen.classicControls);
    mouse = &AddToggle("Mouse", screen.mouseControls);
    casual = &AddToggle("Casual", screen.casualControls);
    inverseDesktop = &AddToggle("InverseDesktop", screen.inversePitchStandalone);
    touch = &AddToggle("Touch", screen.touchControls);
    tiltToggle = &AddToggle("Tilt", screen.tiltControls);
    inverseMobile = &AddToggle("InverseMobile", screen.inversePitchMobile);
    // The stored options reach the toggles in this frame, once every field of the screen has been
    // assigned.
    Frame();
    return screen;
  }

  // Refreshed by each Screen() call; the scene owns the toggles.
  engine::Toggle *classic = nullptr, *mouse = nullptr, *casual = nullptr;
  engine::Toggle *inverseDesktop = nullptr, *touch = nullptr, *tiltToggle = nullptr;
  engine::Toggle* inverseMobile = nullptr;
};

TEST_F(ControlsSettingTest, ShowsTheStoredOptions) {
  ControlsPrefs::Reload();  // defaults: roll on, no mouse
  Screen();
  EXPECT_TRUE(classic->isOn());
  EXPECT_FALSE(mouse->isOn());
  EXPECT_FALSE(casual->isOn());
  EXPECT_FALSE(inverseDesktop->isOn());
  EXPECT_TRUE(touch->isOn());
  EXPECT_FALSE(tiltToggle->isOn());  // tilt is stored on but never shown

  ControlsPrefs::SetIsRollEnabled(false);
  ControlsPrefs::SetIsInversePitch(true);
  Screen();
  // With mouse and roll both off, casual is the scheme that remains.
  EXPECT_TRUE(casual->isOn());
  EXPECT_FALSE(classic->isOn());
  // One stored option feeds both inverse pitch toggles, desktop and mobile.
  EXPECT_TRUE(inverseDesktop->isOn());
  EXPECT_TRUE(inverseMobile->isOn());
}

TEST_F(ControlsSettingTest, MouseOnImpliesRollAndWinsOnTheNextVisit) {
  ControlsPrefs::Reload();
  ControlsSetting& screen = Screen();
  // Roll goes off first, so finding it on afterwards is the work of the mouse handler.
  screen.OnRollEnabledChanged(false);
  screen.OnMouseEnabledChanged(true);
  EXPECT_TRUE(ControlsPrefs::IsRollEnabled());
  EXPECT_TRUE(ControlsPrefs::IsMouseEnabled());
  Screen();
  // Roll and mouse are both stored as on now; the screen shows the mouse scheme and leaves classic
  // off.
  EXPECT_TRUE(mouse->isOn());
  EXPECT_FALSE(classic->isOn());

  // Switching the mouse off leaves roll as it was.
  ControlsSetting& again = *engine.scene().FindFirst<ControlsSetting>();
  // The reference taken at the top died with the first visit, so the screen now in the scene is
  // looked up.
  again.OnMouseEnabledChanged(false);
  EXPECT_TRUE(ControlsPrefs::IsRollEnabled());
  EXPECT_FALSE(ControlsPrefs::IsMouseEnabled());
}

TEST_F(ControlsSettingTest, HandlersBoundToTogglesStoreTheirState) {
  ControlsPrefs::Reload();
  ControlsSetting& screen = Screen();
  // Bound after the screen has shown its options, so the handlers see only the changes made below.
  inverseMobile->onValueChanged.AddListener(&screen, &ControlsSetting::OnInversePitchChanged);
  tiltToggle->onValueChanged.AddListener(&screen, &ControlsSetting::OnTiltEnabledChanged);
  tilt = {};
  inverseMobile->SetIsOn(true);
  tiltToggle->SetIsOn(true);
  EXPECT_TRUE(ControlsPrefs::IsInversePitch());
  EXPECT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED, -1), 1);
  EXPECT_EQ(tilt.enabled, 1);
}

}  // namespace
