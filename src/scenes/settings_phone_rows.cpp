// The settings screen's rows for a phone and for the browser: how a finger steers (the floating
// stick, or tilting the device where it can tilt) and the browser's whole screen at the first tap.
#include <string>

#include "airplane/controls_setting.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"
#include "ui/display_settings.h"

using namespace engine;
using namespace ui_kit;

void AddTouchSteeringRows(SettingsRows& rows, RectTransform& panel) {
  Scene& scene = rows.scene;
  const std::string& prefix = rows.prefix;
  const float w = rows.width;
  Transform& heading = rows.Add(prefix + "TouchHeadingRow", 40);
  MakeHeading(scene, prefix + "TouchHeading", heading, "Touch", At({0, 1}, {0, 0}, {w, 40}));
  auto& group = heading.sceneObject().AddComponent<ToggleGroup>();
  auto* setting = panel.sceneObject().GetComponent<ControlsSetting>();
  if (setting == nullptr) setting = &panel.sceneObject().AddComponent<ControlsSetting>();
  struct Choice {
    const char* name;
    const char* label;
    const char* detail;
  };
  const bool canTilt = Input::accelerometerAvailable();
  const Choice choices[] = {
      {settings_ui::kTouchStickToggle, "Stick", "Press and drag anywhere: a stick appears."},
      {settings_ui::kTiltToggle, "Tilt", "Tilt the device like a wheel to steer."},
  };
  for (int i = 0; i < (canTilt ? 2 : 1); ++i) {
    Transform& row = rows.Add(prefix + choices[i].name + "Row");
    ToggleParts choice = MakeToggle(scene, prefix + choices[i].name, row, choices[i].label,
                                    At({0, 1}, {0, 0}, {150, 48}), i == 0);
    choice.label.bold = true;
    choice.toggle.SetGroup(&group);
    MakeBody(scene, prefix + choices[i].name + "Detail", row, choices[i].detail,
             At({0, 1}, {156, 0}, {w - 156, 48}), colors::kInkSoft, Text::Anchor::MiddleLeft);
    (i == 0 ? setting->touchControls : setting->tiltControls) = &choice.toggle;
  }
  // The group turns the old choice off before the new one on: the tilt toggle alone says it.
  if (Toggle* tilt = setting->tiltControls.get()) {
    tilt->onValueChanged.AddListener([ref = Ref<ControlsSetting>(setting)](bool on) {
      if (ref) ref->OnTiltEnabledChanged(on);
    });
  }
}

void AddBrowserDisplayRows(SettingsRows& rows) {
  const std::string name = rows.prefix + settings_ui::kFullscreenOnTapToggle;
  ToggleParts toggle = MakeToggle(
      rows.scene, name, rows.Add(name + "Row"), "Full screen in landscape at the first tap",
      At({0, 1}, {0, 0}, {rows.width, 48}), DisplaySettings::FullscreenOnTap());
  toggle.toggle.onValueChanged.AddListener(
      [](bool on) { DisplaySettings::SetFullscreenOnTap(on); });
}
