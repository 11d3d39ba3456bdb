#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::PointerEventData;
using engine::vec2;

// Records what it hears, like the touch joystick of the flight scene.
class PressRecorder : public engine::Component, public engine::PointerHandler {
 public:
  struct Heard {
    char what;  // 'd' down, 'm' drag, 'u' up, 'c' click
    int pointerId;
    vec2 position;
  };
  std::vector<Heard> heard;

  void OnPointerDown(const PointerEventData& e) override {
    heard.push_back({'d', e.pointerId, e.position});
  }
  void OnDrag(const PointerEventData& e) override {
    heard.push_back({'m', e.pointerId, e.position});
  }
  void OnPointerUp(const PointerEventData& e) override {
    heard.push_back({'u', e.pointerId, e.position});
  }
  void OnPointerClick(const PointerEventData& e) override {
    heard.push_back({'c', e.pointerId, e.position});
  }

  std::string Sequence() const {
    std::string s;
    for (const Heard& h : heard) s += h.what;
    return s;
  }
};

class PointerRoutingTest : public test::UiTest {
 protected:
  // A button with a label, counting its clicks.
  Button& MakeButton(const std::string& name, vec2 centre, engine::Transform* parent = nullptr) {
    ImageAt(name, centre, {160, 60}, parent);
    auto& button = FindObjectNamed(name).AddComponent<Button>();
    button.onClick.AddListener([this] { ++clicks; });
    auto& label = Element(name + " label", &button.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label.sceneObject().AddComponent<engine::Text>().text = name;
    return button;
  }
  int clicks = 0;
};

// How presses reach controls: a tap on a button clicks it, on its label too (the label passes the
// press to the button it belongs to), and a tap beside it does nothing.
TEST_F(PointerRoutingTest, TapOnAButtonClicksIt) {
  MakeButton("Play", {400, 300});
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);
  Tap({470, 320});  // near the corner, still inside
  EXPECT_EQ(clicks, 2);
  Tap({100, 100});
  EXPECT_EQ(clicks, 2);

  // The mouse's left button is a finger too.
  input.InjectMouseButton(0, true, {400, 300});
  input.InjectMouseButton(0, false, {400, 300});
  Frame();
  EXPECT_EQ(clicks, 3);
}

TEST_F(PointerRoutingTest, PressOnANonInteractableGroupDoesNothing) {
  auto& panel = Element("Panel", &canvasObject->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& group = panel.sceneObject().AddComponent<CanvasGroup>();
  Button& button = MakeButton("Play", {400, 300}, &panel.transform());
  group.interactable = false;
  Tap({400, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_FALSE(button.isPressed());

  group.interactable = true;
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);

  button.interactable = false;  // the button's own switch as well
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);
}

// The topmost element under the finger takes the press; a group that lets presses through, and
// graphics that aren't raycast targets, don't.
TEST_F(PointerRoutingTest, TopmostTargetTakesThePress) {
  MakeButton("Below", {400, 300});
  auto& cover = ImageAt("Cover", {400, 300}, {300, 300});  // drawn later: on top
  Tap({400, 300});
  EXPECT_EQ(clicks, 0);  // the cover caught it (it has no handler, so nothing happens)

  cover.raycastTarget = false;
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);

  cover.raycastTarget = true;
  cover.sceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  Tap({400, 300});
  EXPECT_EQ(clicks, 2);

  cover.sceneObject().SetActive(false);
  Tap({400, 300});
  EXPECT_EQ(clicks, 3);
}

// A drag reports the same pointer id from down to up, with each move in between; released away
// from where it started, it is not a click. A second finger has its own id.
TEST_F(PointerRoutingTest, DragKeepsItsPointerIdFromDownToUp) {
  auto& area = ImageAt("Stick area", {200, 300}, {400, 600});
  auto& stick = area.sceneObject().AddComponent<PressRecorder>();
  input.InjectMouseButton(0, true, {300, 300});  // the mouse holds touch 0
  Frame();
  input.InjectTouchDown(7, {100, 200});
  Frame();
  input.InjectTouchMove(7, {150, 250});
  input.InjectTouchMove(7, {650, 250});  // off the area: the drag still belongs to it
  Frame();
  input.InjectTouchUp(7, {650, 260});
  Frame();

  ASSERT_EQ(stick.Sequence(), "ddmmu");
  const int id = stick.heard[1].pointerId;
  EXPECT_NE(id, stick.heard[0].pointerId);
  for (size_t i = 1; i < stick.heard.size(); ++i) EXPECT_EQ(stick.heard[i].pointerId, id);
  EXPECT_EQ(stick.heard[1].position, vec2(100, 200));
  EXPECT_EQ(stick.heard[4].position, vec2(650, 260));

  input.InjectMouseButton(0, false, {310, 300});  // released over the area: up, then click
  Frame();
  EXPECT_EQ(stick.Sequence(), "ddmmuuc");
  EXPECT_EQ(stick.heard.back().pointerId, stick.heard[0].pointerId);
  EXPECT_EQ(ui.PressTarget(id), nullptr);
}

// On the desktop the control under the mouse is hovered (and tinted so); touches never hover.
TEST_F(PointerRoutingTest, MouseHoversTheControlUnderIt) {
  Button& button = MakeButton("Play", {400, 300});
  Tap({400, 300});
  EXPECT_FALSE(button.isHovered());

  input.InjectMouseMove({410, 310});
  Frame();
  EXPECT_TRUE(button.isHovered());
  EXPECT_EQ(ui.HoverTarget(), &button.sceneObject());
  button.UpdateTint();
  EXPECT_EQ(button.GetComponent<engine::Image>()->tint, button.highlightedColor);

  input.InjectMouseMove({100, 100});
  Frame();
  EXPECT_FALSE(button.isHovered());
  EXPECT_EQ(ui.HoverTarget(), nullptr);
}

// A press keeps its target when the element goes away under it: the release is then dropped.
TEST_F(PointerRoutingTest, ReleaseAfterTheTargetIsDestroyedIsDropped) {
  Button& button = MakeButton("Play", {400, 300});
  input.InjectTouchDown(0, {400, 300});
  Frame();
  EXPECT_TRUE(button.isPressed());
  engine::Destroy(button.sceneObject());
  Frame();
  input.InjectTouchUp(0, {400, 300});
  Frame();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
