// The settings screen's keys page: every flight action with its bindings, a message line and a
// reset to the defaults.
#include <string>

#include "airplane/flight_bindings.h"
#include "airplane/key_binding_button.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"

using namespace engine;
using namespace ui_kit;

namespace {

constexpr float kLabelWidth = 200.0f;
constexpr float kStatusHeight = 32.0f;

}  // namespace

void AddKeyBindingRows(SettingsRows& rows) {
  Scene& scene = rows.scene;
  const std::string& prefix = rows.prefix;
  // The message line stays in view below the list, whatever row a capture is on.
  Text* status = nullptr;
  if (rows.page != nullptr && rows.viewport != nullptr) {
    rows.viewport->Place({0, 0}, {1, 1}, {-32, (kStatusHeight + 8) * 0.5f},
                         {-64, -(kStatusHeight + 8)});
    status = &MakeBody(scene, prefix + settings_ui::kBindingStatus, rows.page->transform(),
                       "Select a box, then press the key or pad button it should be.",
                       {{0, 0}, {1, 0}, {-32, kStatusHeight * 0.5f}, {-64, kStatusHeight}},
                       colors::kInkSoft, Text::Anchor::MiddleLeft);
  }
  const float each = (rows.width - kLabelWidth) / static_cast<float>(FlightBindings::SLOTS);
  Transform& heads = rows.Add(prefix + "BindingHeads", 28);
  const char* headings[FlightBindings::SLOTS] = {"Key", "Other key", "Pad"};
  for (int s = 0; s < FlightBindings::SLOTS; ++s) {
    MakeBody(scene, prefix + "BindingHead" + std::to_string(s), heads, headings[s],
             At({0, 1}, {kLabelWidth + each * static_cast<float>(s), 0}, {each - 10, 28}),
             colors::kInkSoft, Text::Anchor::MiddleCenter);
  }
  for (int a = 0; a < FlightBindings::ACTION_COUNT; ++a) {
    Transform& row = rows.Add(prefix + "BindingRow" + std::to_string(a));
    MakeBody(scene, prefix + "BindingLabel" + std::to_string(a), row, FlightBindings::Label(a),
             At({0, 1}, {0, 0}, {kLabelWidth, 48}), colors::kInk, Text::Anchor::MiddleLeft)
        .bold = true;
    for (int s = 0; s < FlightBindings::SLOTS; ++s) {
      ButtonParts slot = MakeButton(
          scene, prefix + settings_ui::kBindingButton + std::to_string(a) + "_" + std::to_string(s),
          row, "", At({0, 1}, {kLabelWidth + each * static_cast<float>(s), 0}, {each - 10, 48}),
          ButtonKind::Quiet);
      slot.label.fontSize = kBodySize;
      if (a == 0 && s == 0) slot.button.focusPriority = 1;
      auto& binding = slot.button.sceneObject().AddComponent<KeyBindingButton>();
      binding.action = a;
      binding.slot = s;
      binding.label = &slot.label;
      binding.status = status;
      slot.button.onClick.AddListener(&binding, &KeyBindingButton::StartCapture);
    }
  }
  ButtonParts reset = MakeButton(scene, prefix + settings_ui::kResetBindingsButton,
                                 rows.Add(prefix + "ResetBindingsRow", 52), "Reset to defaults",
                                 At({0, 1}, {kLabelWidth, 0}, {rows.width - kLabelWidth - 10, 52}),
                                 ButtonKind::Secondary);
  const Ref<Text> says(status);
  reset.button.onClick.AddListener([says] {
    FlightBindings::ResetToDefaults();
    if (Text* t = says.get()) t->text = "The default controls are back.";
  });
}
