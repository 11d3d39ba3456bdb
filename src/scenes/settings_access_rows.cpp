// The settings screen's access page: game speed, interface size, reduced motion and rumble.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game_state/access_settings.h"
#include "level/game_speed_controller.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"

namespace {

using namespace engine;
using namespace ui_kit;

std::vector<std::string> Percentages(const std::array<int, 3>& choices) {
  std::vector<std::string> labels;
  for (int c : choices) labels.push_back(std::to_string(c) + " %");
  return labels;
}

int IndexOf(const std::array<int, 3>& choices, int value) {
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == value) return static_cast<int>(i);
  }
  return 0;
}

void Detail(SettingsRows& rows, const std::string& name, const std::string& text) {
  MakeBody(rows.scene, name, rows.Add(name + "Row", 28), text,
           At({0, 1}, {0, 0}, {rows.width, 28}));
}

void AddSwitch(SettingsRows& rows, const std::string& name, const std::string& label, bool on,
               void (*set)(bool)) {
  ToggleParts toggle = MakeToggle(rows.scene, name, rows.Add(name + "Row"), label,
                                  At({0, 1}, {0, 0}, {rows.width, 48}), on);
  toggle.toggle.onValueChanged.AddListener([set](bool value) { set(value); });
}

}  // namespace

void AddAccessRows(SettingsRows& rows) {
  const std::string& prefix = rows.prefix;
  AddChoiceRow(
      rows, prefix + settings_ui::kGameSpeedToggle, "Game speed",
      Percentages(AccessSettings::GAME_SPEEDS),
      IndexOf(AccessSettings::GAME_SPEEDS, AccessSettings::GameSpeedPercent()), [](int i) {
        AccessSettings::SetGameSpeedPercent(AccessSettings::GAME_SPEEDS[static_cast<size_t>(i)]);
        if (auto* flight = FindFirst<GameSpeedController>()) flight->Apply();
      });
  Detail(rows, prefix + "GameSpeedDetail", "A slower flight leaves more time to react.");
  AddChoiceRow(
      rows, prefix + settings_ui::kUiScaleToggle, "Interface size",
      Percentages(AccessSettings::UI_SCALES),
      IndexOf(AccessSettings::UI_SCALES, AccessSettings::UiScalePercent()), [](int i) {
        AccessSettings::SetUiScalePercent(AccessSettings::UI_SCALES[static_cast<size_t>(i)]);
      });
  AddSwitch(rows, prefix + settings_ui::kReducedMotionToggle,
            "Reduced motion (no flashes, shake or film noise)", AccessSettings::ReducedMotion(),
            &AccessSettings::SetReducedMotion);
  AddSwitch(rows, prefix + settings_ui::kHapticsToggle, "Rumble and vibration",
            AccessSettings::Haptics(), &AccessSettings::SetHaptics);
}
