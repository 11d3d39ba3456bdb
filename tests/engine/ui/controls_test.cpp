#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

namespace {

using engine::Slider;
using engine::Toggle;
using engine::vec2;

using ControlsTest = test::UiTest;

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
  ImageAt("Sound", {400, 300}, {60, 60});
  auto& toggle = FindObjectNamed("Sound").AddComponent<Toggle>();
  auto& mark = ImageAt("Mark", {400, 300}, {40, 40}, &toggle.transform());
  mark.raycastTarget = false;
  toggle.graphic = &mark;
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Frame();
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(mark.drawnAlpha(), 1.0f);

  Tap({400, 300});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(mark.drawnAlpha(), 0.0f);
  Tap({400, 300});
  toggle.SetIsOn(true);  // no change: no notification
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_FALSE(toggle.isOn());
}

// Toggles of a group are an exclusive choice: switching one on switches the other off (which
// hears it first), and the one that is on stays on when pressed again, unless the group allows
// switching off.
TEST_F(ControlsTest, ToggleGroupKeepsOneChoice) {
  auto& group = canvasObject->AddComponent<engine::ToggleGroup>();
  std::vector<std::string> heard;
  Toggle* toggles[2] = {};
  const char* names[2] = {"Mouse", "Casual"};
  for (int i = 0; i < 2; ++i) {
    ImageAt(names[i], {200.0f + 200.0f * i, 300}, {100, 60});
    Toggle& t = FindObjectNamed(names[i]).AddComponent<Toggle>();
    t.SetIsOnWithoutNotify(i == 0);
    t.SetGroup(&group);
    t.onValueChanged.AddListener([&heard, name = std::string(names[i])](bool on) {
      heard.push_back(name + (on ? " on" : " off"));
    });
    toggles[i] = &t;
  }
  Frame();

  Tap({400, 300});  // Casual
  EXPECT_EQ(heard, (std::vector<std::string>{"Mouse off", "Casual on"}));
  Tap({400, 300});  // Casual again: stays on
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(group.ActiveToggles(), (std::vector<engine::ToggleGroupMember*>{toggles[1]}));

  group.allowSwitchOff = true;
  Tap({400, 300});
  EXPECT_FALSE(group.AnyTogglesOn());
  toggles[0]->SetIsOn(true);
  group.allowSwitchOff = false;
  group.SetAllTogglesOff();
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(heard.back(), "Mouse off");
}

// A slider limits its value, notifies only real changes, moves its fill's anchors, and is set by
// pressing and dragging along its track.
TEST_F(ControlsTest, SliderLimitsNotifiesAndFollowsTheFinger) {
  auto& track = ImageAt("Volume", {400, 300}, {400, 40});  // x from 200 to 600
  auto& slider = track.sceneObject().AddComponent<Slider>();
  auto& fillArea = Element("Fill Area", &track.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& fill = Element("Fill", &fillArea.transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
  slider.fillRect = &fill;
  slider.SetRange(0, 10);
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  std::vector<float> released;
  slider.onRelease.AddListener([&](float v) { released.push_back(v); });

  slider.SetValue(2.5f);
  EXPECT_EQ(fill.anchorMax(), vec2(0.25f, 1.0f));
  slider.SetValue(12.0f);
  EXPECT_EQ(slider.value(), 10.0f);
  slider.SetValue(11.0f);  // still 10: no notification
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 10.0f}));

  input.InjectTouchDown(0, {300, 300});
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  input.InjectTouchMove(0, {500, 290});
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  EXPECT_TRUE(released.empty()) << "still held";
  input.InjectTouchMove(0, {900, 290});
  input.InjectTouchUp(0, {900, 290});
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  EXPECT_EQ(released, (std::vector<float>{10.0f})) << "once, with the value the drag left";
  EXPECT_EQ(fill.anchorMax().x, 1.0f);

  slider.SetRange(0, 4, /*wholeNumbers=*/true);
  slider.SetValue(2.4f);
  EXPECT_EQ(slider.value(), 2.0f);
  slider.interactable = false;
  Tap({590, 300});
  EXPECT_EQ(slider.value(), 2.0f);
}

// The drawn alpha cross-fades over game time: the fade stands still while the time scale is 0,
// unless it was asked to ignore it.
TEST_F(ControlsTest, CrossFadeRunsOnGameTime) {
  auto& logo = ImageAt("Logo", {400, 300}, {100, 100});
  auto& title = ImageAt("Title", {400, 300}, {100, 100});
  logo.SetDrawnAlpha(0.0f);
  logo.CrossFadeAlpha(1.0f, 2.0f);
  title.CrossFadeAlpha(0.0f, 1.0f, /*ignoreTimeScale=*/true);
  Frames(60);
  EXPECT_NEAR(logo.drawnAlpha(), 0.5f, 0.01f);
  EXPECT_NEAR(title.drawnAlpha(), 0.0f, 0.01f);
  engine::Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_NEAR(logo.drawnAlpha(), 0.5f, 0.01f);
  EXPECT_TRUE(logo.crossFading());
  engine::Time::SetTimeScale(1.0f);
  Frames(61);
  EXPECT_EQ(logo.drawnAlpha(), 1.0f);
  EXPECT_FALSE(logo.crossFading());
  logo.color.a = 0.5f;
  EXPECT_FLOAT_EQ(logo.DrawColor().a, 0.5f);  // colour and drawn alpha multiply
}

TEST_F(ControlsTest, CanvasGroupAlphasMultiplyDownTheTree) {
  auto& outer = Element("Outer", &canvasObject->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& inner = Element("Inner", &outer.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& a = outer.sceneObject().AddComponent<engine::CanvasGroup>();
  auto& b = inner.sceneObject().AddComponent<engine::CanvasGroup>();
  a.SetAlpha(0.5f);
  b.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaOf(inner.sceneObject()), 0.25f);
  b.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaOf(inner.sceneObject()), 0.5f);
  a.SetAlpha(1.7f);
  EXPECT_EQ(a.alpha(), 1.0f);
}

}  // namespace
