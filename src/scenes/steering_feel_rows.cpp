#include "scenes/steering_feel_rows.h"

#include "airplane/steering_prefs.h"
#include "scenes/ui_kit.h"

using namespace engine;
using namespace ui_kit;

void AddSteeringFeelRows(SettingsRows& rows) {
  Scene& scene = rows.scene;
  const std::string& prefix = rows.prefix;
  const float width = rows.width;
  const std::string name = prefix + settings_ui::kSensitivitySlider;
  Transform& c = rows.Add(name + "Row", 44);
  const vec2 at(0, 0);
  MakeBody(scene, name + "Label", c, "Steering", At({0, 1}, at, {130, 44}), colors::kInk,
           Text::Anchor::MiddleLeft)
      .bold = true;
  SliderParts slider = MakeSlider(scene, name, c, At({0, 1}, at + vec2(136, 0), {width - 210, 44}));
  slider.slider.SetRange(0, static_cast<float>(SteeringPrefs::MAX_SENSITIVITY), true);
  const int value = SteeringPrefs::Sensitivity();
  slider.slider.SetValueWithoutNotify(static_cast<float>(value));
  Text& number = MakeBody(scene, name + "Value", c, std::to_string(value),
                          At({0, 1}, at + vec2(width - 64, 0), {64, 44}), colors::kInkSoft,
                          Text::Anchor::MiddleRight);
  // The number follows a drag; the store is written when the drag ends (each write is a durable
  // one), or at once for a key or pad step.
  slider.slider.onValueChanged.AddListener(
      [ref = Ref<Text>(&number), dragged = Ref<Slider>(&slider.slider)](float v) {
        const int sensitivity = static_cast<int>(v);
        const Slider* s = dragged.get();
        if (s == nullptr || !s->isPressed()) SteeringPrefs::SetSensitivity(sensitivity);
        if (Text* t = ref.get()) t->text = std::to_string(sensitivity);
      });
  slider.slider.onRelease.AddListener(
      [](float v) { SteeringPrefs::SetSensitivity(static_cast<int>(v)); });

  ToggleParts assist =
      MakeToggle(scene, prefix + settings_ui::kAimAssistToggle,
                 rows.Add(prefix + settings_ui::kAimAssistToggle + std::string("Row")),
                 "Aim assist (helps onto pickups)", At({0, 1}, {0, 0}, {width, 48}),
                 SteeringPrefs::AimAssist());
  assist.toggle.onValueChanged.AddListener([](bool on) { SteeringPrefs::SetAimAssist(on); });
}
