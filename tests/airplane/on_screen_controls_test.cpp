/*
 * Exercises the on-screen controls with injected touches and keys: a joystick that turns a
 * finger's offset into virtual axes, a button that keys can click, and a component that shows or
 * hides content by input mode. The joystick needs two feeds: the input system supplies the
 * finger's position frame by frame, while pointer events, called by hand here, begin and end the
 * drag. Virtual axes and bindings are global, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "airplane/airplane_touch_control.h"
#include "airplane/key_button.h"
#include "airplane/mobile_input_dependent_content.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class OnScreenControlsTest : public test::EngineTest {
 protected:
  OnScreenControlsTest()
      : input(engine.AddSystem(std::make_unique<InputSystem>(
            InputSystem::Options{.openDevices = false, .desktopBindings = false}))) {
    VirtualInput::Reset();
  }
  void TearDown() override {
    // The scene goes first; the reset then clears whatever is left in the global registry.
    test::EngineTest::TearDown();
    VirtualInput::Reset();
  }

  // The joystick of the flight scene: publishes "Roll" and "Pitch", base and handle assigned.
  AirplaneTouchControl& Joystick(
      AirplaneTouchControl::AxisOption axes = AirplaneTouchControl::AxisOption::Both) {
    AirplaneTouchControl* built = nullptr;
    {
      // Holds back start-up until the block closes. The joystick registers its axes under the
      // names given below, so these and the images must be set before it is enabled.
      Scene::ConstructionScope scope(engine.scene());
      SceneObject& area = Create("TouchArea");
      SceneObject& base = Create("Base", &area.transform());
      SceneObject& handle = Create("Handle", &base.transform());
      AirplaneTouchControl& stick = area.AddComponent<AirplaneTouchControl>();
      stick.axesToUse = axes;
      stick.horizontalAxisName = "Roll";
      stick.verticalAxisName = "Pitch";
      stick.baseImage = &base.AddComponent<Image>();
      stick.handleImage = &handle.AddComponent<Image>();
      // Hidden at first, so that a press can be seen to show them.
      stick.baseImage->SetEnabled(false);
      stick.handleImage->SetEnabled(false);
      built = &stick;
    }
    Frame();
    return *built;
  }

  void Press(AirplaneTouchControl& stick, vec2 at, int finger = 0) {
    // The input system must know the finger before the drag begins, hence the frame between the
    // touch and the pointer event. Both carry the same finger number.
    input.InjectTouchDown(finger, at);
    Frame();
    stick.OnPointerDown({.pointerId = finger, .position = at, .pressPosition = at});
  }

  InputSystem& input;
};

TEST_F(OnScreenControlsTest, JoystickPublishesTheFingersOffset) {
  AirplaneTouchControl& stick = Joystick();
  ASSERT_TRUE(VirtualInput::AxisExists("Roll"));
  ASSERT_TRUE(VirtualInput::AxisExists("Pitch"));
  Press(stick, {300, 200});
  EXPECT_TRUE(stick.baseImage->enabled());
  EXPECT_TRUE(stick.handleImage->enabled());
  // The base moves to where the finger landed, and that point is the centre for the whole drag.
  EXPECT_EQ(stick.baseImage->transform().position(), vec3(300, 200, 0));

  struct Case {
    vec2 finger;
    float roll, pitch;
    vec3 handle;
  };
  // Offsets count from the press at (300, 200), not from the previous case. The finger at (360,
  // 120) is off by (60, -80): roll is 60 / 100.01 = 0.5999 and pitch 80 / 100.01 = 0.7999, with
  // the sign turned because a finger below the centre means positive pitch. At (600, 200) the
  // offset of 300 is cut to the rim at 100.
  const Case cases[] = {
      {{330, 200}, 30.0f / 100.01f, 0.0f, {30, 0, 0}},
      {{300, 240}, 0.0f, -40.0f / 100.01f, {0, 40, 0}},  // finger above: nose up
      {{360, 120}, 0.6f, 0.8f, {60, -80, 0}},            // exactly 100 px away: almost full
      {{600, 200}, 1.0f, 0.0f, {100, 0, 0}},             // past the rim: full, handle stops
  };
  for (const Case& c : cases) {
    input.InjectTouchMove(0, c.finger);
    Frame();
    EXPECT_NEAR(VirtualInput::GetAxis("Roll"), c.roll, 1e-3f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(VirtualInput::GetAxis("Pitch"), c.pitch, 1e-3f);
    const vec3 handle = stick.handleImage->transform().localPosition();
    EXPECT_NEAR(glm::distance(handle, c.handle), 0.0f, 1e-3f);
  }

  input.InjectTouchUp(0, {600, 200});
  Frame();
  stick.OnPointerUp({.pointerId = 0, .position = {600, 200}});
  EXPECT_FALSE(stick.dragging());
  // -1 stands for no finger.
  EXPECT_EQ(stick.pointerId(), -1);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);
  EXPECT_EQ(stick.handleImage->transform().localPosition(), vec3(0.0f));
  EXPECT_FALSE(stick.baseImage->enabled()) << "the ring goes when the finger lifts";
  EXPECT_FALSE(stick.handleImage->enabled());
}

TEST_F(OnScreenControlsTest, KnobStaysUnderTheFingerOnAScaledCanvas) {
  AirplaneTouchControl& stick = Joystick();
  stick.transform().SetLocalScale(vec3(1.5f));  // a canvas drawn at 1.5 pixels per unit
  Press(stick, {300, 200});
  input.InjectTouchMove(0, {330, 240});
  Frame();
  EXPECT_NEAR(glm::distance(stick.handleImage->transform().position(), vec3(330, 240, 0)), 0.0f,
              1e-3f);
  // The offset (30, 40) is 50 pixels long; under a scale of 1.5 the handle must move 50 / 1.5 =
  // 33.3 local units to end up beneath the finger.
  EXPECT_NEAR(glm::length(stick.handleImage->transform().localPosition()), 50.0f / 1.5f, 1e-3f);
}

TEST_F(OnScreenControlsTest, JoystickKeepsItsFingerWhenAnotherLifts) {
  AirplaneTouchControl& stick = Joystick();
  // Takes finger number 0, so the joystick gets number 1. Once 0 lifts, a joystick that looked up
  // its touch by place in the list instead of by number could lose it.
  input.InjectTouchDown(0, {900, 500});  // another finger, on something else
  Frame();
  Press(stick, {300, 200}, 1);
  ASSERT_EQ(stick.pointerId(), 1);
  input.InjectTouchUp(0, {900, 500});
  Frame();
  input.InjectTouchMove(1, {350, 200});
  Frame();
  EXPECT_NEAR(VirtualInput::GetAxis("Roll"), 50.0f / 100.01f, 1e-3f);
}

TEST_F(OnScreenControlsTest, JoystickAxesExistOnlyWhileEnabled) {
  AirplaneTouchControl& stick = Joystick(AirplaneTouchControl::AxisOption::OnlyHorizontal);
  EXPECT_TRUE(VirtualInput::AxisExists("Roll"));
  EXPECT_FALSE(VirtualInput::AxisExists("Pitch"));
  Press(stick, {300, 200});
  input.InjectTouchMove(0, {300, 300});
  Frame();
  // Reading an axis that does not exist gives 0, even with the finger moved 100 pixels up.
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Pitch"), 0.0f);

  // Disabling takes away axes of its names, whoever registered them.
  auto other = std::make_shared<VirtualAxis>("Pitch");
  VirtualInput::RegisterVirtualAxis(other);
  stick.SetEnabled(false);
  EXPECT_FALSE(VirtualInput::AxisExists("Roll"));
  EXPECT_FALSE(VirtualInput::AxisExists("Pitch"));
}

TEST_F(OnScreenControlsTest, KeyButtonClicksOncePerPressWhileInteractable) {
  SceneObject& object = Create("PauseButton");
  Button& button = object.AddComponent<Button>();
  KeyButton& keys = object.AddComponent<KeyButton>();
  keys.keys = {KeyCode::P};
  // Names of virtual buttons that click as well as the keys. The fixture has no desktop bindings,
  // so Escape is bound to this one below.
  keys.axis = {"Cancel"};
  VirtualInput::BindKey("Cancel", KeyCode::Escape);
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Frame();

  input.InjectKeyDown(KeyCode::P);
  Frames(3);  // held: one click
  EXPECT_EQ(clicks, 1);
  input.InjectKeyUp(KeyCode::P);
  input.InjectKeyDown(KeyCode::Escape);
  Frame();
  EXPECT_EQ(clicks, 2);
  input.InjectKeyUp(KeyCode::Escape);
  Frame();

  object.AddComponent<CanvasGroup>().interactable = false;
  input.InjectKeyDown(KeyCode::P);
  Frame();
  EXPECT_EQ(clicks, 2);
  // The key has to come up, or the next key down would not be a new press.
  input.InjectKeyUp(KeyCode::P);
  Frame();
  // With the group open again, only the button's own flag is left to block the click.
  object.GetComponent<CanvasGroup>()->interactable = true;
  button.interactable = false;
  input.InjectKeyDown(KeyCode::P);
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(OnScreenControlsTest, MobileContentShownStandaloneContentHidden) {
  SceneObject* stick = nullptr;
  SceneObject* keyHints = nullptr;
  SceneObject* child = nullptr;
  Button* hintButton = nullptr;
  {
    // The components act when this block closes, after their lists are filled; the checks below
    // run without a frame in between.
    Scene::ConstructionScope scope(engine.scene());
    stick = &Create("Joystick");
    keyHints = &Create("KeyHints");
    SceneObject& holder = Create("Holder");
    child = &Create("Child", &holder.transform());
    hintButton = &keyHints->AddComponent<Button>();

    auto& mobile = holder.AddComponent<MobileInputDependentContent>();
    mobile.inputMode = MobileInputDependentContent::InputMode::MobileInput;
    mobile.content = {stick};
    mobile.childrenOfThisObject = true;
    // Sets no input mode: the default is the one whose content gets hidden here.
    auto& desktop = Create("DesktopOnly").AddComponent<MobileInputDependentContent>();
    desktop.content = {keyHints};
    desktop.behaviours = {hintButton};
    // The mobile content starts hidden, the opposite of what is expected, so the component must
    // have changed it.
    stick->SetActive(false);
    child->SetActive(false);
  }
  EXPECT_TRUE(stick->activeSelf());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(keyHints->activeSelf());
  // Listed behaviours are disabled one by one, apart from the active state of their object.
  EXPECT_FALSE(hintButton->enabled());
}

}  // namespace
