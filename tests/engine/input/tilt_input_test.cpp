#include "engine/input/tilt_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input_fixture.h"

namespace {

using engine::TiltInput;
using engine::vec3;
using engine::VirtualInput;

using TiltInputTest = test::InputTest;

// Gravity as the accelerometer reports it for a device turned by `degrees` about the axis
// through its screen (a steering wheel), from upright.
vec3 TurnedAboutForward(float degrees) {
  const float r = degrees * engine::kDegToRad;
  return {std::sin(r), -std::cos(r), 0.0f};
}

TEST_F(TiltInputTest, AngleMapsToTheAxisOverTheFullTiltAngle) {
  auto& tilt = Create("Tilt").AddComponent<TiltInput>();
  tilt.fullTiltAngle = 30.0f;
  ASSERT_TRUE(VirtualInput::AxisExists("Roll"));

  struct Case {
    float degrees;
    float value;
  };
  for (const Case& c : {Case{0, 0}, Case{15, 0.5f}, Case{-30, -1}, Case{60, 1}, Case{-90, -1}}) {
    input.InjectAcceleration(TurnedAboutForward(c.degrees));
    Frame();
    EXPECT_NEAR(VirtualInput::GetAxis("Roll"), c.value, 1e-4f) << c.degrees << " degrees";
  }

  // Tipping about the sideways axis is not seen by a forward-axis tilt, and is by a sideways one.
  input.InjectAcceleration({0.0f, -std::cos(0.5f), std::sin(0.5f)});
  Frame();
  EXPECT_NEAR(VirtualInput::GetAxis("Roll"), 0.0f, 1e-4f);
  tilt.tiltAroundAxis = TiltInput::AxisOption::SidewaysAxis;
  Frame();
  EXPECT_NEAR(tilt.MeasuredAngle(), 0.5f * engine::kRadToDeg, 1e-3f);
}

// Calibration: the centre-angle offset set to minus the measured angle makes the present
// attitude read as the centre.
TEST_F(TiltInputTest, CentreOffsetRecentres) {
  auto& tilt = Create("Tilt").AddComponent<TiltInput>();
  input.InjectAcceleration(TurnedAboutForward(20.0f));
  Frame();
  EXPECT_GT(tilt.value(), 0.5f);
  tilt.centreAngleOffset = -tilt.MeasuredAngle();
  Frame();
  EXPECT_NEAR(tilt.value(), 0.0f, 1e-4f);
  input.InjectAcceleration(TurnedAboutForward(32.5f));
  Frame();
  EXPECT_NEAR(tilt.value(), 0.5f, 1e-4f);
}

TEST_F(TiltInputTest, NoReadingIsCentredAndDisablingUnregisters) {
  auto& tilt = Create("Tilt").AddComponent<TiltInput>();
  Frame();
  EXPECT_EQ(tilt.value(), 0.0f);
  tilt.SetEnabled(false);
  EXPECT_FALSE(VirtualInput::AxisExists("Roll"));
}

}  // namespace
