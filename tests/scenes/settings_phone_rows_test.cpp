#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "airplane/controls_prefs.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/services/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"
#include "support/engine_fixture.h"
#include "ui/display_settings.h"

namespace {

using engine::FindObject;
using engine::Toggle;

// A phone's touch steering rows and the browser's fullscreen switch on a canvas of their own.
class PhoneRowsTest : public test::EngineTest {
 protected:
  PhoneRowsTest() {
    input = &engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine.AddSystem(std::make_unique<engine::UiSystem>());
    engine::SettingsStore::SetCurrent(&store);
    ControlsPrefs::Reload();
    engine.RegisterScene("Rows", [](engine::Scene& scene) {
      engine::Canvas& canvas = ui_kit::MakeCanvas(scene, "Canvas");
      engine::RectTransform& panel =
          ui_kit::MakeElement(scene, "Panel", canvas.transform(), ui_kit::Fill());
      SettingsRows rows(scene, panel.transform(), "");
      AddTouchSteeringRows(rows, panel);
      AddBrowserDisplayRows(rows);
    });
  }
  ~PhoneRowsTest() override {
    engine.scene().DestroyAll();
    engine::SettingsStore::SetCurrent(nullptr);
    ControlsPrefs::Reload();
  }
  void Open() {
    ASSERT_TRUE(engine.LoadSceneNow("Rows"));
    Frames(2);
  }
  static Toggle* ToggleNamed(const char* name) {
    engine::SceneObject* object = FindObject(name);
    return object != nullptr ? object->GetComponent<Toggle>() : nullptr;
  }

  engine::SettingsStore store{":memory:"};
  engine::InputSystem* input = nullptr;
};

// Without a way to read the device's tilt only the stick is offered.
TEST_F(PhoneRowsTest, OffersTheStickAloneWhereTheDeviceCannotTilt) {
  Open();
  ASSERT_NE(ToggleNamed(settings_ui::kTouchStickToggle), nullptr);
  EXPECT_TRUE(ToggleNamed(settings_ui::kTouchStickToggle)->isOn());
  EXPECT_EQ(ToggleNamed(settings_ui::kTiltToggle), nullptr);
}

// Where it can, choosing tilt stores the player's choice (and the option, raising its event) and
// turns the stick off; the stick turns it back.
TEST_F(PhoneRowsTest, ChoosingTiltStoresThePlayersChoice) {
  input->InjectAcceleration({0.0f, -1.0f, 0.0f});
  Frame();
  Open();
  Toggle* stick = ToggleNamed(settings_ui::kTouchStickToggle);
  Toggle* tilt = ToggleNamed(settings_ui::kTiltToggle);
  ASSERT_NE(tilt, nullptr);
  EXPECT_TRUE(stick->isOn());
  EXPECT_FALSE(tilt->isOn());
  int raised = 0;
  struct Counter {
    int* count;
    void Count() { ++*count; }
  } counter{&raised};
  ControlsPrefs::OnTiltEnabledEvent.Add(&counter, &Counter::Count);
  tilt->SetIsOn(true);
  EXPECT_FALSE(stick->isOn());
  EXPECT_EQ(store.GetInt(ControlsPrefs::PREF_KEY_WEB_TILT_CHOSEN), 1);
  EXPECT_EQ(store.GetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED), 1);
  EXPECT_EQ(raised, 1);
  ControlsPrefs::OnTiltEnabledEvent.Remove(&counter, &Counter::Count);
  stick->SetIsOn(true);
  EXPECT_FALSE(tilt->isOn());
  EXPECT_EQ(store.GetInt(ControlsPrefs::PREF_KEY_WEB_TILT_CHOSEN), 0);
}

TEST_F(PhoneRowsTest, TheFullscreenSwitchIsStored) {
  Open();
  Toggle* fullscreen = ToggleNamed(settings_ui::kFullscreenOnTapToggle);
  ASSERT_NE(fullscreen, nullptr);
  EXPECT_TRUE(fullscreen->isOn());
  fullscreen->SetIsOn(false);
  EXPECT_FALSE(DisplaySettings::FullscreenOnTap());
}

}  // namespace
