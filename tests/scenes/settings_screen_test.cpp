#include "scenes/settings_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "airplane/flight_bindings.h"
#include "airplane/key_binding_button.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/services/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game_state/access_settings.h"
#include "scenes/ui_kit.h"
#include "support/engine_fixture.h"
#include "ui/scroll_list.h"

namespace {

// The settings screen alone on a canvas, open, with the input and the UI's focus running.
class SettingsScreenTest : public test::EngineTest {
 protected:
  SettingsScreenTest() {
    input = &engine.AddSystem(std::make_unique<engine::InputSystem>());
    ui = &engine.AddSystem(std::make_unique<engine::UiSystem>());
    engine::SettingsStore::SetCurrent(&store);
    engine.RegisterScene("Settings", [](engine::Scene& scene) {
      engine::Canvas& canvas = ui_kit::MakeCanvas(scene, "Canvas");
      SettingsScreen screen = BuildSettingsScreen(scene, canvas.transform());
      screen.group.sceneObject().SetActive(true);
      screen.group.SetAlpha(1.0f);
    });
  }
  ~SettingsScreenTest() override {
    engine.scene().DestroyAll();
    engine::Canvas::SetUserScale(1.0f);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::VirtualInput::Reset();
  }

  void Open(engine::vec2 screen, int uiScale) {
    store.SetInt(AccessSettings::UI_SCALE, uiScale);
    AccessSettings::Apply();
    input->SetScreenSize(screen);
    ASSERT_TRUE(engine.LoadSceneNow("Settings"));
    Frames(3);
  }
  static void ShowPage(int page) {
    engine::FindObject(std::string(settings_ui::kTab) + std::to_string(page))
        ->GetComponent<engine::Button>()
        ->Press();
  }
  // The interactable controls under `root` (active ones only).
  static std::vector<engine::Selectable*> Controls(engine::Transform& root) {
    std::vector<engine::Selectable*> found;
    std::vector<engine::Transform*> open{&root};
    while (!open.empty()) {
      engine::Transform* t = open.back();
      open.pop_back();
      if (!t->sceneObject().activeInHierarchy()) continue;
      if (auto* s = t->sceneObject().GetComponent<engine::Selectable>()) found.push_back(s);
      for (engine::Transform* child : t->children()) open.push_back(child);
    }
    return found;
  }
  // The row of a page's list that holds `control`, or nullptr (the tabs, Back).
  static const engine::Transform* RowOf(const engine::Selectable& control) {
    for (const engine::Transform* t = &control.transform(); t->parent() != nullptr;
         t = t->parent()) {
      const std::string& name = t->parent()->sceneObject().name();
      if (name.starts_with(settings_ui::kPage) && name.ends_with("Rows")) return t;
    }
    return nullptr;
  }
  // The first control of a page's first row that has one.
  static engine::Selectable* FirstControl(int page) {
    engine::SceneObject* rows =
        engine::FindObject(std::string(settings_ui::kPage) + std::to_string(page) + "Rows");
    for (engine::Transform* row : rows->transform().children()) {
      if (const auto found = Controls(*row); !found.empty()) return found.back();
    }
    return nullptr;
  }
  bool Pressable(const engine::Selectable& control) const {
    const engine::Graphic* hit = ui->Raycast(BoxOf(control).centre());
    for (const engine::Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr;
         t = t->parent()) {
      if (t == &control.transform()) return true;
    }
    return false;
  }
  struct Box {
    engine::vec2 min, max;
    engine::vec2 centre() const { return (min + max) * 0.5f; }
  };
  static Box BoxOf(const engine::Selectable& s) {
    const auto corners = s.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {{corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}};
  }

  engine::SettingsStore store{":memory:"};
  engine::InputSystem* input = nullptr;
  engine::UiSystem* ui = nullptr;
};

// At every interface size, on a landscape phone (844 x 390) and a 720p window: every control of
// every page can be brought fully on screen by the keys' focus (the page scrolls to it), and no two
// controls' centres are closer than 48 pixels on both axes, so that a finger tells them apart.
TEST_F(SettingsScreenTest, EveryPageFitsAndKeepsTouchTargetsApartAtEverySize) {
  for (const engine::vec2 screen : {engine::vec2(844, 390), engine::vec2(1280, 720)}) {
    for (const int scale : AccessSettings::UI_SCALES) {
      SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)) + " at " + std::to_string(scale) +
                   " %");
      Open(screen, scale);
      for (int page = 0; page < settings_ui::kPageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ShowPage(page);
        Frames(2);
        engine::SceneObject* panel = engine::FindObject(settings_ui::kPanel);
        ASSERT_NE(panel, nullptr);
        const std::vector<engine::Selectable*> controls = Controls(panel->transform());
        ASSERT_GT(controls.size(), static_cast<size_t>(settings_ui::kPageCount));
        // Down from the page's first control, as a player with keys or a pad goes through it:
        // every row with a control is reached, and the focused control is wholly on screen.
        std::set<const engine::Transform*> rowsWithControls, rowsReached;
        for (engine::Selectable* control : controls) {
          if (const engine::Transform* row = RowOf(*control); row && control->navigable) {
            rowsWithControls.insert(row);
          }
        }
        ASSERT_FALSE(rowsWithControls.empty());
        ui->focus().Focus(FirstControl(page));
        for (size_t step = 0; step <= rowsWithControls.size(); ++step) {
          Frames(2);
          engine::Selectable* focused = ui->focus().focused();
          ASSERT_NE(focused, nullptr);
          const Box box = BoxOf(*focused);
          const std::string name = focused->sceneObject().name();
          EXPECT_GE(box.min.x, -0.5f) << name;
          EXPECT_GE(box.min.y, -0.5f) << name;
          EXPECT_LE(box.max.x, screen.x + 0.5f) << name;
          EXPECT_LE(box.max.y, screen.y + 0.5f) << name;
          if (const engine::Transform* row = RowOf(*focused)) rowsReached.insert(row);
          ui->focus().Move(engine::FocusNavigator::Direction::Down);
        }
        EXPECT_EQ(rowsReached, rowsWithControls);
        // Spacing, with the page scrolled to its top and to its bottom.
        for (const float scroll : {-1e6f, 1e6f}) {
          if (auto* list = engine::FindObject(std::string(settings_ui::kPage) +
                                              std::to_string(page) + "View")
                               ->GetComponent<ScrollList>()) {
            list->ScrollBy(scroll);
          }
          // A control clipped by its page (scrolled under the tabs) takes no presses there.
          std::vector<engine::Selectable*> shown;
          for (engine::Selectable* control : Controls(panel->transform())) {
            if (Pressable(*control)) shown.push_back(control);
          }
          ASSERT_FALSE(shown.empty());
          for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
              const engine::vec2 d = BoxOf(*shown[i]).centre() - BoxOf(*shown[j]).centre();
              EXPECT_GE(std::max(std::abs(d.x), std::abs(d.y)), 48.0f - 0.01f)
                  << shown[i]->sceneObject().name() << " and " << shown[j]->sceneObject().name();
            }
          }
        }
      }
    }
  }
}

// The keys page's capture: a press on a slot asks for a key, the next key becomes the binding
// (swapping with the slot that had it, which the message line says), Escape leaves it as it was
// and does not close the screen, and the reset brings the defaults back.
TEST_F(SettingsScreenTest, ASlotCapturesTheNextKeyAndSaysWhatSwapped) {
  Open({1280, 720}, 100);
  ShowPage(settings_ui::kKeysPage);
  Frames(2);
  auto slot = [](int action, int index) -> engine::Button& {
    return *engine::FindObject(std::string(settings_ui::kBindingButton) + std::to_string(action) +
                               "_" + std::to_string(index))
                ->GetComponent<engine::Button>();
  };
  auto text = [](engine::Button& button) {
    return button.sceneObject()
        .transform()
        .children()
        .back()
        ->sceneObject()
        .GetComponent<engine::Text>()
        ->text;
  };
  auto status = [] {
    return engine::FindObject(settings_ui::kBindingStatus)->GetComponent<engine::Text>()->text;
  };
  engine::Button& noseUp = slot(FlightBindings::PitchUp, 0);
  EXPECT_EQ(text(noseUp), "Up");
  noseUp.Press();
  Frames(1);
  EXPECT_EQ(text(noseUp), KeyBindingButton::PROMPT);
  input->InjectKeyDown(engine::KeyCode::S);  // "nose down"'s second key
  Frames(2);
  input->InjectKeyUp(engine::KeyCode::S);
  EXPECT_EQ(text(noseUp), "S");
  EXPECT_EQ(text(slot(FlightBindings::PitchDown, 1)), "Up");
  EXPECT_NE(status().find("swapped"), std::string::npos) << status();
  EXPECT_EQ(FlightBindings::Load()[FlightBindings::PitchUp][0],
            engine::InputSource::Key(engine::KeyCode::S));

  engine::Button& brakes = slot(FlightBindings::Brakes, 0);
  brakes.Press();
  Frames(1);
  input->InjectKeyDown(engine::KeyCode::Escape);
  Frames(2);
  input->InjectKeyUp(engine::KeyCode::Escape);
  Frames(10);
  EXPECT_EQ(text(brakes), "Space") << "Escape leaves it as it was";
  EXPECT_TRUE(engine::FindObject(settings_ui::kPanel)->activeInHierarchy())
      << "and the screen stays open";

  engine::FindObject(settings_ui::kResetBindingsButton)->GetComponent<engine::Button>()->Press();
  Frames(1);
  EXPECT_EQ(text(noseUp), "Up");
  EXPECT_EQ(FlightBindings::Load(), FlightBindings::Defaults());
}

}  // namespace
