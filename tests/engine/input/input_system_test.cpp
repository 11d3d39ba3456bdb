#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "input_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::PointerEvent;
using engine::TouchPhase;
using engine::vec2;

using InputSystemTest = test::InputTest;

// A finger's life: it begins, moves, ends (listed once more in the frame it ends), then is gone.
TEST_F(InputSystemTest, TouchGoesThroughItsPhases) {
  input.InjectTouchDown(0, {100, 200});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, vec2(100, 200));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  input.InjectTouchMove(0, {130, 160});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, vec2(30, -40));

  input.InjectTouchUp(0, {140, 150});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, vec2(140, 150));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A tap between two frames is still a press and a release, in order, for the UI to route.
TEST_F(InputSystemTest, TapWithinOneFrameGivesDownAndUp) {
  input.InjectTouchDown(3, {10, 10});
  input.InjectTouchUp(3, {12, 10});
  Frame();
  const auto& events = Input::pointerEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
  EXPECT_EQ(events[1].type, PointerEvent::Type::Up);
  EXPECT_EQ(events[0].pointerId, 3);
  EXPECT_EQ(events[1].pointerId, 3);
  Frame();
  EXPECT_TRUE(Input::pointerEvents().empty());
}

// The left mouse button is touch 0; a finger that lands while it is held takes the next free id.
TEST_F(InputSystemTest, LeftMouseButtonIsTouchZero) {
  input.InjectMouseMove({50, 60});
  input.InjectMouseButton(0, true, {50, 60});
  input.InjectTouchDown(0, {300, 300});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, vec2(50, 60));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  input.InjectMouseMove({70, 90});  // dragging moves the touch
  Frame();
  ASSERT_NE(Input::FindTouch(0), nullptr);
  EXPECT_EQ(Input::FindTouch(0)->position, vec2(70, 90));
  EXPECT_EQ(Input::mouseDelta(), vec2(20, 30));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  input.InjectMouseButton(0, false, {70, 90});
  input.InjectMouseMove({80, 90});  // hovering moves no touch
  Frame();
  EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::FindTouch(0)->position, vec2(70, 90));
}

TEST_F(InputSystemTest, KeysGoDownForOneFrame) {
  input.InjectKeyDown(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::anyKeyDown());
  input.InjectKeyDown(KeyCode::Escape);  // a repeat while held is not a new press
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  input.InjectKeyUp(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

// Two quick presses between two frames (a double tap on a slow menu frame) are two presses: the
// second, and what came after it, read in the next frame.
TEST_F(InputSystemTest, TwoPressesBetweenTwoFramesReadAsTwo) {
  struct Case {
    const char* name;
    std::function<void(bool)> press;  // down (true) or up
    std::function<bool()> pressedNow;
  };
  const Case cases[] = {
      {"key",
       [&](bool d) { d ? input.InjectKeyDown(KeyCode::Down) : input.InjectKeyUp(KeyCode::Down); },
       [] { return Input::GetKeyDown(KeyCode::Down); }},
      {"mouse",
       [&](bool d) {
         input.InjectMouseButton(0, d, {5, 5});
       },
       [] { return Input::GetMouseButtonDown(0); }},
      {"pad", [&](bool d) { input.InjectGamepadButton(engine::GamepadButton::A, d); },
       [] { return Input::GetGamepadButtonDown(engine::GamepadButton::A); }},
  };
  input.InjectGamepadConnected(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.press(true);
    c.press(false);
    c.press(true);
    c.press(false);
    input.InjectKeyDown(KeyCode::Escape);  // after the second press: waits with it
    Frame();
    EXPECT_TRUE(c.pressedNow());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.HasPendingEvents());
    Frame();
    EXPECT_TRUE(c.pressedNow());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(input.HasPendingEvents());
    input.InjectKeyUp(KeyCode::Escape);
    Frame();
    EXPECT_FALSE(c.pressedNow());
  }
  // One press and a release in one frame stays one press.
  input.InjectKeyDown(KeyCode::Up);
  input.InjectKeyUp(KeyCode::Up);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Up));
  EXPECT_FALSE(input.HasPendingEvents());
}

TEST_F(InputSystemTest, NothingReadsAsIdle) {
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::gamepadConnected());
  EXPECT_FALSE(Input::accelerometerAvailable());
  EXPECT_EQ(Input::acceleration(), engine::vec3(0.0f));
  EXPECT_EQ(Input::GetGamepadAxis(engine::GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(Input::screenSize(), vec2(1280, 720));
}

}  // namespace
