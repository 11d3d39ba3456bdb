#pragma once

#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace test {

// An engine with input and UI on an 800 x 600 screen, and a canvas designed for that size (one
// canvas unit is one pixel).
class UiTest : public EngineTest {
 protected:
  UiTest()
      : input(engine.AddSystem(std::make_unique<engine::InputSystem>())),
        ui(engine.AddSystem(std::make_unique<engine::UiSystem>())) {
    input.SetScreenSize({800, 600});
    Frame();
    canvasObject = &Create("Canvas");
    canvas = &canvasObject->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {800, 600};
    Frame();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::VirtualInput::Reset();
  }

  // A child with a RectTransform placed by anchors.
  engine::RectTransform& Element(const std::string& name, engine::Transform* parent,
                                 engine::vec2 anchorMin, engine::vec2 anchorMax,
                                 engine::vec2 position, engine::vec2 size,
                                 engine::vec2 pivot = {0.5f, 0.5f}) {
    auto& rect = Create(name, parent).AddComponent<engine::RectTransform>();
    rect.Place(anchorMin, anchorMax, position, size, pivot);
    return rect;
  }
  // An image of `size` centred at a canvas point (from the bottom-left corner).
  engine::Image& ImageAt(const std::string& name, engine::vec2 centre, engine::vec2 size,
                         engine::Transform* parent = nullptr) {
    Element(name, parent ? parent : &canvasObject->transform(), {0, 0}, {0, 0}, centre, size);
    return FindObjectNamed(name).AddComponent<engine::Image>();
  }
  engine::SceneObject& FindObjectNamed(const std::string& name) {
    return *engine.scene().FindObject(name);
  }

  // A tap of one finger: down and up at a point, each in its own frame.
  void Tap(engine::vec2 at, int finger = 0) {
    input.InjectTouchDown(finger, at);
    Frame();
    input.InjectTouchUp(finger, at);
    Frame();
  }

  engine::InputSystem& input;
  engine::UiSystem& ui;
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace test
