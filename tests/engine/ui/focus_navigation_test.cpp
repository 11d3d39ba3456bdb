#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
using engine::Selectable;
using engine::vec2;

class FocusNavigationTest : public test::UiTest {
 protected:
  // A button of 100 x 40 centred at a canvas point, clicks counted under its name.
  Button& MakeButton(const std::string& name, vec2 centre, engine::Transform* parent = nullptr) {
    ImageAt(name, centre, {100, 40}, parent);
    auto& button = FindObjectNamed(name).AddComponent<Button>();
    button.onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  void Key(KeyCode key) {
    input.InjectKeyDown(key);
    Frame();
    input.InjectKeyUp(key);
    Frame();
  }
  void Pad(GamepadButton button) {
    input.InjectGamepadButton(button, true);
    Frame();
    input.InjectGamepadButton(button, false);
    Frame();
  }
  std::string Focused() const {
    const Selectable* s = ui.focus().focused();
    return s == nullptr ? "" : s->sceneObject().name();
  }

  std::vector<std::string> clicks;
};

// A menu of a big button over a row of three: the first focus is the one of highest priority,
// the first arrow only shows the ring, arrows then move to the nearest control that way (sideways
// only within the row), Tab
// goes round in reading order and Enter clicks what has the focus.
TEST_F(FocusNavigationTest, KeysMoveTheFocusAndEnterClicks) {
  MakeButton("Play", {400, 400}).focusPriority = 1;
  MakeButton("Settings", {250, 300});
  MakeButton("Privacy", {400, 300});
  MakeButton("Exit", {550, 300});
  Frame();
  EXPECT_EQ(Focused(), "Play");
  EXPECT_FALSE(ui.focus().ringVisible());

  Key(KeyCode::Down);  // shows the ring, stays
  EXPECT_TRUE(ui.focus().ringVisible());
  EXPECT_EQ(Focused(), "Play");
  Key(KeyCode::Right);  // nothing in Play's row: stays, rather than jump down to Exit
  EXPECT_EQ(Focused(), "Play");
  Key(KeyCode::Down);
  EXPECT_EQ(Focused(), "Privacy");  // straight below, not the nearer-cornered neighbours
  Key(KeyCode::Right);
  EXPECT_EQ(Focused(), "Exit");
  Key(KeyCode::Right);  // nothing further right: stays
  EXPECT_EQ(Focused(), "Exit");
  Key(KeyCode::Tab);  // the last in reading order wraps to the first
  EXPECT_EQ(Focused(), "Play");
  input.InjectKeyDown(KeyCode::LeftShift);
  Key(KeyCode::Tab);
  input.InjectKeyUp(KeyCode::LeftShift);
  EXPECT_EQ(Focused(), "Exit");
  Key(KeyCode::Up);
  EXPECT_EQ(Focused(), "Play");

  Key(KeyCode::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

  // The mouse hides the ring; a press focuses the control it lands on.
  Tap({250, 300});
  EXPECT_FALSE(ui.focus().ringVisible());
  EXPECT_EQ(Focused(), "Settings");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Settings"}));
  Key(KeyCode::Space);  // Enter and Space act at once, ring hidden or not
  EXPECT_TRUE(ui.focus().ringVisible());
  EXPECT_EQ(clicks.back(), "Settings");
}

// A panel swap: what lies behind a dialog's backdrop can't be reached; the dialog's first focus
// takes over, and when the dialog closes the focus goes back to the button that opened it.
// A hidden or non-interactable panel holds nothing reachable.
TEST_F(FocusNavigationTest, FocusSurvivesPanelSwaps) {
  MakeButton("Play", {400, 400}).focusPriority = 1;
  Button& open = MakeButton("Controls", {400, 300});
  auto& dialog = Element("Dialog", &canvasObject->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  dialog.sceneObject().AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
  auto& group = dialog.sceneObject().AddComponent<CanvasGroup>();
  MakeButton("Classic", {400, 350}, &dialog.transform());
  Button& back = MakeButton("Back", {400, 200}, &dialog.transform());
  back.isBackControl = true;
  back.focusPriority = 2;
  dialog.sceneObject().SetActive(false);
  open.onClick.AddListener([&] { dialog.sceneObject().SetActive(true); });
  back.onClick.AddListener([&] { dialog.sceneObject().SetActive(false); });
  Frame();

  Key(KeyCode::Down);
  Key(KeyCode::Down);
  ASSERT_EQ(Focused(), "Controls");
  Key(KeyCode::Return);
  Frame();
  EXPECT_EQ(Focused(), "Back");  // the dialog's first focus
  Key(KeyCode::Up);
  EXPECT_EQ(Focused(), "Classic");
  Key(KeyCode::Up);  // Play lies behind the backdrop
  EXPECT_EQ(Focused(), "Classic");

  Pad(GamepadButton::B);  // the pad's B presses the dialog's back control
  Frame();
  EXPECT_EQ(Focused(), "Controls");
  EXPECT_TRUE(ui.focus().ringVisible());

  // A group faded to nothing, or not interactable, holds nothing reachable; with nothing
  // reachable at all the focus is kept for when something comes back.
  dialog.sceneObject().SetActive(true);
  group.SetAlpha(0.0f);
  Frame();
  EXPECT_EQ(Focused(), "");
  group.SetAlpha(1.0f);
  group.interactable = false;
  Frame();
  EXPECT_EQ(Focused(), "");
  group.interactable = true;
  Frame();
  EXPECT_EQ(Focused(), "Classic");  // where the player was when the dialog last closed
}

// Toggles flip and sliders step under the keys; the pad's D-pad, stick and A work like the
// arrows and Enter, and a held stick repeats after a delay.
TEST_F(FocusNavigationTest, PadAndValueControls) {
  ImageAt("Sound", {400, 450}, {200, 40});
  auto& toggle = FindObjectNamed("Sound").AddComponent<engine::Toggle>();
  toggle.focusPriority = 1;
  ImageAt("Music", {400, 350}, {300, 40});
  auto& slider = FindObjectNamed("Music").AddComponent<engine::Slider>();
  slider.SetRange(0, 100, true);
  slider.SetValue(50);
  MakeButton("Done", {400, 250});
  Frame();
  input.InjectGamepadConnected(true);

  Pad(GamepadButton::A);
  EXPECT_FALSE(toggle.isOn());
  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(Focused(), "Music");
  Pad(GamepadButton::DpadRight);
  EXPECT_EQ(slider.value(), 55.0f);
  Key(KeyCode::Left);
  Key(KeyCode::Left);
  EXPECT_EQ(slider.value(), 45.0f);

  // The stick: one step on leaning, then repeats once held past the delay.
  input.InjectGamepadAxis(GamepadAxis::LeftX, 0.9f);
  Frame();
  EXPECT_EQ(slider.value(), 50.0f);
  Frames(10);
  EXPECT_EQ(slider.value(), 50.0f);
  Frames(30);  // 0.67 s held: past the delay, a few repeats
  EXPECT_GT(slider.value(), 55.0f);
  input.InjectGamepadAxis(GamepadAxis::LeftX, 0.0f);
  Frame();
  input.InjectGamepadAxis(GamepadAxis::LeftY, 0.8f);  // down the stick's travel
  Frame();
  input.InjectGamepadAxis(GamepadAxis::LeftY, 0.0f);
  Frame();
  EXPECT_EQ(Focused(), "Done");
  Pad(GamepadButton::A);
  EXPECT_EQ(clicks, std::vector<std::string>{"Done"});

  // Controls set aside for other keys are never focused.
  toggle.navigable = false;
  Key(KeyCode::Up);
  Key(KeyCode::Up);
  EXPECT_EQ(Focused(), "Music");
}

// A first focus the player did not choose gives way to a control of higher priority that fades
// in later (the start card's buttons come one after another); one the player chose stays.
TEST_F(FocusNavigationTest, FirstFocusWaitsForTheMainAction) {
  MakeButton("Controls", {400, 300});
  Button& play = MakeButton("Play", {400, 400});
  play.focusPriority = 1;
  auto& fade = play.sceneObject().AddComponent<CanvasGroup>();
  fade.SetAlpha(0.0f);
  Frame();
  EXPECT_EQ(Focused(), "Controls");
  fade.SetAlpha(0.5f);
  Frame();
  EXPECT_EQ(Focused(), "Play");

  ui.focus().Focus(FindObjectNamed("Controls").GetComponent<Button>());
  Frame();
  EXPECT_EQ(Focused(), "Controls");
}

}  // namespace
