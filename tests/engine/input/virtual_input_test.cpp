#include "engine/input/virtual_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "input_fixture.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
using engine::VirtualAxis;
using engine::VirtualButton;
using engine::VirtualInput;

using VirtualInputTest = test::InputTest;

// How the layer is used: a component registers an axis, sets it, readers read it by name, and
// the component unregisters it when it goes.
TEST_F(VirtualInputTest, RegisteredAxisIsReadByName) {
  EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(VirtualInput::GetButton("Fire"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Fire"));

  auto axis = std::make_shared<VirtualAxis>("Horizontal");
  ASSERT_TRUE(VirtualInput::RegisterVirtualAxis(axis));
  EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
  axis->Update(0.25f);
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.25f);
  VirtualInput::SetAxis("Horizontal", 1.5f);  // not limited: the gains of a joystick pass through
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 1.5f);

  engine::LogCapture log;
  EXPECT_FALSE(VirtualInput::RegisterVirtualAxis(std::make_shared<VirtualAxis>("Horizontal")));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Horizontal"), axis);

  VirtualInput::UnRegisterVirtualAxis("Horizontal");
  EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
}

TEST_F(VirtualInputTest, VirtualButtonGoesDownForTheFrameItIsPressedIn) {
  auto button = std::make_shared<VirtualButton>("Jump");
  VirtualInput::RegisterVirtualButton(button);
  Frame();
  button->Pressed();  // between frames, as a test or a step-5 component would
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  Frame();
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  VirtualInput::SetButtonUp("Jump");
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

// The desktop controls beside the touch joystick: keys ease the flight axes in, a pad stick
// drives them past a dead zone, Escape is "Cancel" and Space holds "Brakes".
TEST_F(VirtualInputTest, DesktopBindingsFeedTheFlightAxes) {
  input.InjectKeyDown(KeyCode::Right);
  Frames(2);
  const float early = VirtualInput::GetAxis("Roll");
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 0.2f);
  Frames(60);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Roll"), 1.0f);
  EXPECT_FALSE(VirtualInput::AxisExists("Roll"));  // bindings don't register a name
  input.InjectKeyUp(KeyCode::Right);
  Frames(30);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);

  input.InjectKeyDown(KeyCode::W);
  Frames(60);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Pitch"), -1.0f);  // up asks for nose up, as the joystick
  input.InjectKeyUp(KeyCode::W);

  input.InjectGamepadConnected(true);
  input.InjectGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
  input.InjectGamepadAxis(GamepadAxis::LeftY, 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Pitch"), 1.0f);

  // A joystick's registered axis adds to the keys.
  auto joystick = std::make_shared<VirtualAxis>("Roll");
  VirtualInput::RegisterVirtualAxis(joystick);
  joystick->Update(-0.5f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Roll"), -0.5f);

  input.InjectKeyDown(KeyCode::Escape);
  input.InjectKeyDown(KeyCode::Space);
  Frame();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Cancel"));
  EXPECT_TRUE(VirtualInput::GetButton("Brakes"));
  Frame();
  EXPECT_FALSE(VirtualInput::GetButtonDown("Cancel"));
  EXPECT_TRUE(VirtualInput::GetButton("Brakes"));

  input.InjectGamepadButton(GamepadButton::Back, true);  // the pad's Back is "Cancel" too
  Frame();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Cancel"));
}

// A key is eased so that it can aim: a tap is a small correction, a press reaches full after
// about a second, letting go returns faster than pressing came, and reversing starts from the
// centre rather than sweeping through it.
TEST_F(VirtualInputTest, KeysEaseInGentlyAndComeBackFaster) {
  input.InjectKeyDown(KeyCode::Up);
  Frames(9);  // a tap of 0.15 s
  const float tap = VirtualInput::GetAxis("Pitch");
  EXPECT_LT(tap, -0.02f);
  EXPECT_GT(tap, -0.15f);
  Frames(21);  // half a second held
  const float half = VirtualInput::GetAxis("Pitch");
  EXPECT_LT(half, -0.3f);
  EXPECT_GT(half, -0.8f);
  Frames(30);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Pitch"), -1.0f);
  input.InjectKeyUp(KeyCode::Up);
  Frames(16);  // a quarter of a second
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Pitch"), 0.0f);

  input.InjectKeyDown(KeyCode::Left);
  Frames(60);
  input.InjectKeyUp(KeyCode::Left);
  input.InjectKeyDown(KeyCode::Right);
  Frame();
  EXPECT_GE(VirtualInput::GetAxis("Roll"), 0.0f);
  EXPECT_LT(VirtualInput::GetAxis("Roll"), 0.05f);
}

// The pad stick is soft around the centre and still reaches full at the edge.
TEST_F(VirtualInputTest, APadStickIsSoftAroundTheCentre) {
  input.InjectGamepadConnected(true);
  struct Case {
    float stick;
    float low;
    float high;
  };
  const Case cases[] = {
      {0.1f, 0.0f, 0.0f}, {0.575f, 0.2f, 0.35f}, {1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stick);
    input.InjectGamepadAxis(GamepadAxis::LeftX, c.stick);
    Frame();
    EXPECT_GE(VirtualInput::GetAxis("Roll"), c.low);
    EXPECT_LE(VirtualInput::GetAxis("Roll"), c.high);
  }
}

}  // namespace
