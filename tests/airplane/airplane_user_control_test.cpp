#include "airplane/airplane_user_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "airplane/controls_prefs.h"
#include "airplane/steering_prefs.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/services/settings_store.h"

namespace {

using namespace engine;

class AirplaneUserControlTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    SettingsStore::SetCurrent(&store);
    ControlsPrefs::Reload();
    // The stick at its full reach: the attitudes below are those of a full deflection.
    SteeringPrefs::SetSensitivity(SteeringPrefs::MAX_SENSITIVITY);
    VirtualInput::Reset();
    for (const char* name : {"Roll", "Pitch", "Yaw", "Mouse Y"}) {
      axes.push_back(std::make_shared<VirtualAxis>(name));
      VirtualInput::RegisterVirtualAxis(axes.back());
    }
    brakes = std::make_shared<VirtualButton>("Brakes");
    VirtualInput::RegisterVirtualButton(brakes);
  }
  void TearDown() override {
    test::PhysicsTest::TearDown();
    VirtualInput::Reset();
    SettingsStore::SetCurrent(nullptr);
  }

  void SetAxis(const char* name, float value) { VirtualInput::SetAxis(name, value); }

  // A weightless plane turned by `rotation`, with the pilot input placed disabled as in the
  // flight scene.
  AirplaneUserControl& Plane(quat rotation = quat(1, 0, 0, 0)) {
    SceneObject& object = Create("Airplane");
    object.transform().SetPositionAndRotation({0.0f, 50.0f, 0.0f}, rotation);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    object.AddComponent<BoxCollider>();
    plane = &object.AddComponent<AeroplaneController>();
    plane->SetAerodynamicEffect(0.05f);
    AirplaneUserControl& input = object.AddComponent<AirplaneUserControl>();
    input.SetEnabled(false);
    Frame(0.0);
    return input;
  }

  SettingsStore store{":memory:"};
  std::vector<std::shared_ptr<VirtualAxis>> axes;
  std::shared_ptr<VirtualButton> brakes;
  // Set by Plane() and null until then; the scene owns the component.
  AeroplaneController* plane = nullptr;
};

TEST_F(AirplaneUserControlTest, StickAsksForAnAttitude) {
  // Right wing down by 30 degrees.
  AirplaneUserControl& input = Plane(glm::angleAxis(-kPi / 6.0f, kForward));
  plane->Move(0, 0, 0, 0, false);  // measures the angles
  ASSERT_NEAR(plane->RollAngle(), kPi / 6.0f, 1e-5f);
  struct Case {
    float stickRoll, stickPitch, throttle;
    float roll, pitch, throttleInput;
  };
  // The plane is banked by 30 degrees and a full stick asks for 80. The demand is the wanted angle
  // minus the present one, in radians, limited to 1: full right gives 80 - 30 = 50 degrees =
  // 0.8727, a quarter gives 20 - 30 = -10 degrees = -0.1745. Throttle is likewise target minus
  // current, which is still 0.
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, -0.5236f, 0.0f, 1.0f},  // centred: back to level
      {1.0f, 0.0f, 1.0f, 0.8727f, 0.0f, 1.0f},   // 80 degrees wanted, 30 there
      {-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 0.0f},   // errors limited to 1; brakes aim at 0
      {0.25f, -0.5f, 1.0f, -0.1745f, -0.6981f, 1.0f},
  };
  for (const Case& c : cases) {
    // The call overwrites its arguments, stick position in and demand out, so each case works on
    // copies.
    float roll = c.stickRoll, pitch = c.stickPitch, throttle = c.throttle;
    input.AdjustInputForMobileControls(roll, pitch, throttle);
    EXPECT_NEAR(roll, c.roll, 1e-4f) << c.stickRoll;
    EXPECT_NEAR(pitch, c.pitch, 1e-4f) << c.stickPitch;
    EXPECT_NEAR(throttle, c.throttleInput, 1e-4f);
  }
}

TEST_F(AirplaneUserControlTest, StepsTheFlightModelOnlyWhileEnabled) {
  AirplaneUserControl& input = Plane();
  SetAxis("Roll", 0.5f);
  Steps(5);
  EXPECT_FLOAT_EQ(plane->ThrottleInput(), 0.0f);  // never moved

  input.SetEnabled(true);
  Steps(1);
  // Half stick wants 40 degrees of bank and the plane starts level, so the whole angle is asked
  // for.
  EXPECT_NEAR(plane->RollInput(), 40.0f * kDegToRad, 0.02f);
  EXPECT_GT(plane->ThrottleInput(), 0.9f);
  EXPECT_GT(plane->Throttle(), 0.0f);
}

// The stored sensitivity scales the attitude every stick asks for; a value out of range from the
// store reads as the nearest.
TEST_F(AirplaneUserControlTest, TheSensitivitySetsHowFarAFullStickSteers) {
  AirplaneUserControl& input = Plane();
  input.SetEnabled(true);
  struct Case {
    int stored;
    float degrees;  // of bank half a stick asks for
  };
  const Case cases[] = {{0, 10.0f}, {50, 25.0f}, {100, 40.0f}, {-40, 10.0f}, {250, 40.0f}};
  SetAxis("Roll", 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Settings::SetInt(SteeringPrefs::STEERING_SENSITIVITY, c.stored);
    Steps(1);
    EXPECT_NEAR(plane->RollInput(), c.degrees * kDegToRad - plane->RollAngle(), 0.01f);
  }
  Settings::Delete(SteeringPrefs::STEERING_SENSITIVITY);
  EXPECT_EQ(SteeringPrefs::Sensitivity(), SteeringPrefs::DEFAULT_SENSITIVITY);
}

TEST_F(AirplaneUserControlTest, BrakesCutTheThrottleTarget) {
  AirplaneUserControl& input = Plane();
  input.SetEnabled(true);
  // The throttle builds up over time; it must be well above 0 before the brakes can show a clear
  // drop.
  Steps(100);
  const float throttle = plane->Throttle();
  ASSERT_GT(throttle, 0.3f);
  brakes->Pressed();
  Steps(1);
  EXPECT_TRUE(plane->AirBrakes());
  // Braking moves the target to 0, so the demand is 0 minus the current throttle: at 0.4 it would
  // be -0.4.
  EXPECT_NEAR(plane->ThrottleInput(), -throttle, 0.02f);
  Steps(50);
  EXPECT_LT(plane->Throttle(), throttle);
}

TEST_F(AirplaneUserControlTest, InversePitchAndMouseOptions) {
  AirplaneUserControl& input = Plane();
  input.SetEnabled(true);
  SetAxis("Pitch", -0.25f);  // joystick pushed up: nose up
  SetAxis("Mouse Y", 0.5f);
  Steps(1);
  EXPECT_NEAR(plane->PitchInput(), -20.0f * kDegToRad, 0.02f);  // mouse ignored while off

  ControlsPrefs::SetIsInversePitch(true);
  Steps(1);
  EXPECT_GT(plane->PitchInput(), 0.3f);  // up now asks for nose down

  ControlsPrefs::SetIsInversePitch(false);
  ControlsPrefs::SetIsMouseEnabled(true);
  Steps(1);
  // The earlier steps have already pitched the plane a little, so its present angle is taken off
  // the 20 degrees.
  EXPECT_NEAR(plane->PitchInput(), 20.0f * kDegToRad - plane->PitchAngle(), 0.02f);  // 0.5 - 0.25
}

TEST_F(AirplaneUserControlTest, AerodynamicEffectHeldAtZeroForThreeSeconds) {
  AirplaneUserControl& input = Plane();
  EXPECT_FLOAT_EQ(plane->AerodynamicEffect(), 0.05f);  // untouched until enabled
  input.SetEnabled(true);
  Steps(1);
  EXPECT_FLOAT_EQ(plane->AerodynamicEffect(), 0.0f);
  Steps(145);  // 2.9 s
  EXPECT_FLOAT_EQ(plane->AerodynamicEffect(), 0.0f);
  // Makes 156 steps of 0.02 s since enabling, or 3.12 s, just past the hold; the check before it
  // stood at 2.92 s.
  Steps(10);
  EXPECT_FLOAT_EQ(plane->AerodynamicEffect(), 0.05f);
  // Only the first enabling holds it.
  input.SetEnabled(false);
  input.SetEnabled(true);
  Steps(1);
  EXPECT_FLOAT_EQ(plane->AerodynamicEffect(), 0.05f);
}

}  // namespace
