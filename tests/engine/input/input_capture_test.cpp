#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/input/virtual_input.h"
#include "input_fixture.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::InputSource;
using engine::KeyCode;
using engine::VirtualInput;

using InputCaptureTest = test::InputTest;

// A capture takes the next press of any device for a binding, and nothing else sees that press:
// not the keys of the menus, not the flight's bindings.
TEST_F(InputCaptureTest, TheCapturedPressGoesToTheCaptureAlone) {
  Input::BeginCapture();
  EXPECT_TRUE(Input::capturing());
  Frame();
  InputSource source;
  EXPECT_FALSE(Input::TakeCapture(source)) << "nothing pressed yet";

  input.InjectKeyDown(KeyCode::Escape);
  Frame();
  ASSERT_TRUE(Input::TakeCapture(source));
  EXPECT_EQ(source, InputSource::Key(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Cancel")) << "the screen must not close";
  EXPECT_FALSE(Input::capturing());
  EXPECT_FALSE(Input::TakeCapture(source)) << "taken once";

  // A pad button, and a stick pushed past the threshold: the stick reads centred until it is let
  // back, so the menu's focus does not move with it.
  Input::BeginCapture();
  input.InjectGamepadConnected(true);
  input.InjectGamepadButton(GamepadButton::X, true);
  Frame();
  ASSERT_TRUE(Input::TakeCapture(source));
  EXPECT_EQ(source, InputSource::Button(GamepadButton::X));
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::X));

  Input::BeginCapture();
  input.InjectGamepadAxis(GamepadAxis::RightY, -0.3f);  // not far enough
  Frame();
  EXPECT_FALSE(Input::TakeCapture(source));
  input.InjectGamepadAxis(GamepadAxis::RightY, -0.9f);
  Frame();
  ASSERT_TRUE(Input::TakeCapture(source));
  EXPECT_EQ(source, InputSource::Axis(GamepadAxis::RightY, -1));
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), 0.0f);
  input.InjectGamepadAxis(GamepadAxis::RightY, -0.8f);
  Frame();
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), 0.0f) << "still held from the capture";
  input.InjectGamepadAxis(GamepadAxis::RightY, 0.0f);
  input.InjectGamepadAxis(GamepadAxis::RightY, -0.8f);
  Frame();
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), -0.8f) << "back to normal once let go";

  // A click elsewhere ends the capture empty, and the click goes on.
  Input::BeginCapture();
  input.InjectMouseButton(0, true, {10, 10});
  Frame();
  ASSERT_TRUE(Input::TakeCapture(source));
  EXPECT_TRUE(source.none());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// A pad's buttons are named by the labels the connected pad carries.
TEST_F(InputCaptureTest, PadButtonsAreNamedAsThePadLabelsThem) {
  EXPECT_EQ(InputSource::Button(GamepadButton::A).DisplayName(), "Pad A");
  input.InjectGamepadConnected(true, engine::GamepadLayout::PlayStation);
  Frame();
  EXPECT_EQ(InputSource::Button(GamepadButton::A).DisplayName(), "Cross");
  EXPECT_EQ(InputSource::Button(GamepadButton::Start).DisplayName(), "Options");
  EXPECT_EQ(InputSource::Button(GamepadButton::LeftShoulder).DisplayName(), "Left shoulder");
}

// Stored tokens of sources: every kind comes back as written, and what is not a token is refused.
TEST(InputSourceTest, TokensRoundTripAndRefuseWhatIsNotOne) {
  const InputSource sources[] = {InputSource::Key(KeyCode::W),
                                 InputSource::Key(KeyCode::Up),
                                 InputSource::Button(GamepadButton::DpadLeft),
                                 InputSource::Axis(GamepadAxis::LeftY, -1),
                                 InputSource::Axis(GamepadAxis::RightTrigger, 1),
                                 InputSource{}};
  for (const InputSource& s : sources) {
    bool ok = false;
    EXPECT_EQ(InputSource::Parse(s.Token(), ok), s) << s.Token();
    EXPECT_TRUE(ok) << s.Token();
  }
  for (const char* bad : {"", "k", "k0", "k-5", "kx", "b15", "b-1", "a6+", "a1", "a1*", "z1",
                          "k99999999999", "k1073742848"}) {
    bool ok = true;
    EXPECT_TRUE(InputSource::Parse(bad, ok).none()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
  EXPECT_EQ(InputSource::Axis(GamepadAxis::LeftY, -1).DisplayName(), "Left stick up");
  EXPECT_EQ(InputSource::Button(GamepadButton::A).DisplayName(), "Pad A");
}

}  // namespace
