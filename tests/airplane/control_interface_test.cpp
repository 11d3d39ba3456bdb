/*
 * Checks two helpers around tilt steering: one swaps the touch and tilt widgets, the other takes
 * the attitude in which the device is held as the neutral position while a popup is up. The
 * builder methods wire each component by hand and run a frame; the tests then raise events, inject
 * an acceleration or let frames pass. The input system opens no devices, so the acceleration is
 * the injected one. Store, options and virtual input are global and are cleared after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "airplane/controls_prefs.h"
#include "airplane/mobile_input_ui_activator.h"
#include "airplane/tilt_input_calibration.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/services/settings_store.h"
#include "flight_events/pause_publisher.h"
#include "flight_events/ui_events_publisher.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class ControlInterfaceTest : public test::EngineTest {
 protected:
  ControlInterfaceTest()
      : input(engine.AddSystem(std::make_unique<InputSystem>(
            InputSystem::Options{.openDevices = false, .desktopBindings = false}))) {
    SettingsStore::SetCurrent(&store);
    VirtualInput::Reset();
    // The reload also raises a tilt event, but no activator exists yet to hear it.
    ControlsPrefs::Reload();  // stores tilt on, as on a first run
  }
  void TearDown() override {
    test::EngineTest::TearDown();
    VirtualInput::Reset();
    SettingsStore::SetCurrent(nullptr);
  }

  MobileInputUIActivator& Activator() {
    touch = &Create("Joystick");
    tilt = &Create("TiltHint");
    MobileInputUIActivator& activator = Create("Controls").AddComponent<MobileInputUIActivator>();
    activator.touchUIElements = {touch};
    activator.tiltUIElements = {tilt};
    // Hidden beforehand, so that finding it shown proves the activator did it.
    touch->SetActive(false);
    Frame();
    return activator;
  }

  TiltInputCalibration& Calibration() {
    popup = &Create("CalibrationPopup");
    popup->SetActive(false);
    steering = &Create("Tilt").AddComponent<TiltInput>();
    steering->tiltAroundAxis = TiltInput::AxisOption::SidewaysAxis;
    TiltInputCalibration& calibration = Create("Calibration").AddComponent<TiltInputCalibration>();
    calibration.calibrationPopup = popup;
    calibration.calibrationTarget = steering;
    Frame();
    return calibration;
  }

  SettingsStore store{":memory:"};
  InputSystem& input;
  SceneObject* touch = nullptr;
  SceneObject* tilt = nullptr;
  SceneObject* popup = nullptr;
  TiltInput* steering = nullptr;
};

TEST_F(ControlInterfaceTest, TouchInterfaceAtStartWhateverIsStored) {
  // Makes sure the stored option really disagrees with the interface expected below.
  ASSERT_EQ(Settings::GetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED), 1);
  MobileInputUIActivator& activator = Activator();
  EXPECT_FALSE(activator.isTiltUiMode());
  EXPECT_TRUE(touch->activeSelf());
  EXPECT_FALSE(tilt->activeSelf());
}

TEST_F(ControlInterfaceTest, FollowsTheTiltOptionWhileListening) {
  MobileInputUIActivator& activator = Activator();
  ControlsPrefs::SetIsTiltEnabled(true);
  EXPECT_FALSE(touch->activeSelf());
  EXPECT_TRUE(tilt->activeSelf());
  UIEventsPublisher::OnPlayEvent.Raise();  // a refresh keeps the mode
  EXPECT_TRUE(tilt->activeSelf());
  ControlsPrefs::SetIsTiltEnabled(false);
  EXPECT_TRUE(touch->activeSelf());
  EXPECT_FALSE(tilt->activeSelf());

  // Once disabled it stops listening for good.
  activator.SetEnabled(false);
  activator.SetEnabled(true);
  ControlsPrefs::SetIsTiltEnabled(true);
  EXPECT_TRUE(touch->activeSelf());
  // The activator was the one listener in this test, so an empty list shows that enabling it again
  // did not subscribe it again.
  EXPECT_FALSE(ControlsPrefs::OnTiltEnabledEvent.HasSubscribers());
}

TEST_F(ControlInterfaceTest, PlayAndUnpauseStartNoCalibration) {
  Calibration();
  UIEventsPublisher::OnPlayEvent.Raise();
  PausePublisher::OnUnPauseEvent.Raise();
  // Twelve seconds, far more than the delay and popup of a calibration take in the tests below.
  Frames(60 * 12);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FLOAT_EQ(steering->centreAngleOffset, 0.0f);
}

TEST_F(ControlInterfaceTest, CalibrationTakesTheHeldAttitudeAsCentre) {
  TiltInputCalibration& calibration = Calibration();
  // Top of the device tipped 30 degrees towards the player.
  const float tipped = 30.0f * kDegToRad;
  // Gravity as the device feels it: upright would be (0, -1, 0), and 30 degrees of tip give (0,
  // -0.866, 0.5).
  input.InjectAcceleration({0.0f, -std::cos(tipped), std::sin(tipped)});
  calibration.StartCalibration(1.0f);
  // At 60 frames a second this is 0.83 s of the 1 s delay; the 20 frames after it reach 1.17 s.
  Frames(50);
  EXPECT_FALSE(popup->activeSelf());  // still waiting out the delay
  Frames(20);
  EXPECT_TRUE(popup->activeSelf());
  Frames(60 * 3);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_NEAR(steering->centreAngleOffset, -30.0f, 0.01f);
  // The offset cancels the held angle, so steering reads neutral although the device is still
  // tipped.
  EXPECT_NEAR(steering->value(), 0.0f, 1e-3f);
}

TEST_F(ControlInterfaceTest, CalibrationWithoutTargetLeavesThePopupUp) {
  TiltInputCalibration& calibration = Calibration();
  calibration.calibrationTarget = nullptr;
  calibration.StartCalibration(0.0f);
  // Four seconds without any delay, longer than the popup lasted in the test above, where a target
  // was set.
  Frames(60 * 4);
  EXPECT_TRUE(popup->activeSelf());
}

}  // namespace
