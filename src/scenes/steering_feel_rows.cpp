#include "airplane/steering_prefs.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"

using namespace engine;
using namespace ui_kit;

void AddSteeringFeelRows(SettingsRows& rows) {
  Scene& scene = rows.scene;
  const std::string& prefix = rows.prefix;
  AddSliderRow(rows, prefix + settings_ui::kSensitivitySlider, "Steering",
               SteeringPrefs::MAX_SENSITIVITY, SteeringPrefs::Sensitivity(),
               &SteeringPrefs::SetSensitivity, nullptr, 44.0f);
  ToggleParts assist =
      MakeToggle(scene, prefix + settings_ui::kAimAssistToggle,
                 rows.Add(prefix + settings_ui::kAimAssistToggle + std::string("Row")),
                 "Aim assist (helps onto pickups)", At({0, 1}, {0, 0}, {rows.width, 48}),
                 SteeringPrefs::AimAssist());
  assist.toggle.onValueChanged.AddListener([](bool on) { SteeringPrefs::SetAimAssist(on); });
}
