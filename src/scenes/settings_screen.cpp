#include "scenes/settings_screen.h"

#include <iterator>
#include <string>
#include <utility>

#include "airplane/controls_setting.h"
#include "audio/sound_settings.h"
#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/services/settings_store.h"
#include "engine/ui/toggle_group.h"
#include "scenes/steering_feel_rows.h"
#include "scenes/ui_kit.h"
#include "ui/back_button.h"
#include "ui/cross_fade_canvas_groups.h"
#include "ui/display_settings.h"

namespace {

using namespace engine;
using namespace ui_kit;
namespace names = settings_ui;

constexpr vec2 kCardSize{1060, 660};
constexpr float kColumn = 480.0f;  // width of each of the two columns
constexpr float kRightColumn = 520.0f;

// A volume row: the label, the slider 0..100 and the number it is at. `store` keeps and applies
// the player's choice; `preview` applies it only. A drag is heard at once but stored when it ends
// (each store is a durable write); a key or pad step is stored at once.
void VolumeRow(Scene& scene, Transform& c, const std::string& name, const std::string& label,
               float y, int value, void (*store)(int), void (*preview)(int)) {
  MakeBody(scene, name + "Label", c, label, At({0, 1}, {0, y}, {130, 44}), colors::kInk,
           Text::Anchor::MiddleLeft)
      .bold = true;
  SliderParts slider = MakeSlider(scene, name, c, At({0, 1}, {136, y}, {270, 44}));
  slider.slider.SetRange(0, static_cast<float>(SoundSettings::MAX_VOLUME), true);
  slider.slider.SetValueWithoutNotify(static_cast<float>(value));
  Text& number =
      MakeBody(scene, name + "Value", c, std::to_string(value), At({0, 1}, {416, y}, {64, 44}),
               colors::kInkSoft, Text::Anchor::MiddleRight);
  slider.slider.onValueChanged.AddListener(
      [store, preview, ref = Ref<Text>(&number), dragged = Ref<Slider>(&slider.slider)](float v) {
        const int volume = static_cast<int>(v);
        const Slider* s = dragged.get();
        (s != nullptr && s->isPressed() ? preview : store)(volume);
        if (Text* t = ref.get()) t->text = std::to_string(volume);
      });
  slider.slider.onRelease.AddListener([store](float v) { store(static_cast<int>(v)); });
}

void BuildSound(Scene& scene, Transform& c, const std::string& prefix) {
  MakeHeading(scene, prefix + "SoundHeading", c, "Sound", At({0, 1}, {0, -70}, {kColumn, 40}));
  VolumeRow(scene, c, prefix + names::kMusicSlider, "Music", -118, SoundSettings::MusicVolume(),
            &SoundSettings::SetMusicVolume, &SoundSettings::PreviewMusicVolume);
  VolumeRow(scene, c, prefix + names::kEffectsSlider, "Effects", -172,
            SoundSettings::EffectsVolume(), &SoundSettings::SetEffectsVolume,
            &SoundSettings::PreviewEffectsVolume);
}

void BuildDisplay(Scene& scene, Transform& c, const std::string& prefix) {
  MakeHeading(scene, prefix + "DisplayHeading", c, "Display", At({0, 1}, {0, -240}, {kColumn, 40}));
  const Window* window = Window::Current();
  const bool fullscreen = window != nullptr ? window->fullscreen() : DisplaySettings::Fullscreen();
  ToggleParts full = MakeToggle(scene, prefix + names::kFullscreenToggle, c, "Fullscreen",
                                At({0, 1}, {0, -288}, {kColumn, 48}), fullscreen);
  full.toggle.onValueChanged.AddListener([](bool on) { DisplaySettings::SetFullscreen(on); });

  MakeBody(scene, prefix + "WindowSizeLabel", c, "Window size",
           At({0, 1}, {0, -344}, {kColumn, 36}), colors::kInk, Text::Anchor::MiddleLeft)
      .bold = true;
  RectTransform& row =
      MakeElement(scene, prefix + "WindowSizes", c, At({0, 1}, {0, -384}, {kColumn, 104}));
  auto& sizes = row.sceneObject().AddComponent<ToggleGroup>();
  const DisplaySettings::Size stored = DisplaySettings::WindowSize();
  for (size_t i = 0; i < DisplaySettings::SIZES.size(); ++i) {
    const DisplaySettings::Size size = DisplaySettings::SIZES[i];
    const std::string label = std::to_string(size.width) + "\u00d7" + std::to_string(size.height);
    ToggleParts choice = MakeToggle(
        scene, prefix + names::kWindowSizeToggle + std::to_string(i), row.transform(), label,
        At({0, 1}, {240.0f * static_cast<float>(i % 2), -56.0f * static_cast<float>(i / 2)},
           {232, 48}),
        size == stored);
    choice.toggle.SetGroup(&sizes);
    choice.toggle.onValueChanged.AddListener([size](bool on) {
      if (on) DisplaySettings::SetWindowSize(size);
    });
  }
}

}  // namespace

void BuildSteeringSettings(Scene& scene, Transform& c, RectTransform& panel,
                           const std::string& prefix, vec2 at) {
  MakeHeading(scene, prefix + "ControlsHeading", c, "Controls", At({0, 1}, at, {kColumn, 40}));
  auto& schemes = c.sceneObject().AddComponent<ToggleGroup>();
  struct Scheme {
    const char* name;
    const char* label;
    const char* detail;
  };
  const Scheme rows[] = {
      {names::kClassicToggle, "Classic", "Keyboard flying, with roll."},
      {names::kMouseToggle, "Mouse", "The mouse moves the nose."},
      // The roll choice is kept with the settings but does not change how the plane flies, so
      // Casual says so rather than promise a plane without roll.
      {names::kCasualToggle, "Casual", "Steers as Classic does."},
  };
  Toggle* toggles[3] = {};
  for (int i = 0; i < 3; ++i) {
    const float y = at.y - 48.0f - 52.0f * static_cast<float>(i);
    ToggleParts row = MakeToggle(scene, prefix + rows[i].name, c, rows[i].label,
                                 At({0, 1}, {at.x, y}, {150, 48}), false);
    row.label.bold = true;
    row.toggle.SetGroup(&schemes);
    MakeBody(scene, prefix + rows[i].name + "Detail", c, rows[i].detail,
             At({0, 1}, {at.x + 156, y}, {kColumn - 156, 48}), colors::kInkSoft,
             Text::Anchor::MiddleLeft);
    toggles[i] = &row.toggle;
  }
  ToggleParts inverse = MakeToggle(scene, prefix + names::kInversePitchToggle, c,
                                   "Inverse pitch (pull back to climb)",
                                   At({0, 1}, at + vec2(0, -206), {kColumn, 48}), false);
  BuildSteeringFeelRows(scene, c, prefix, at + vec2(0, -264), kColumn);

  auto& setting = panel.sceneObject().AddComponent<ControlsSetting>();
  setting.classicControls = toggles[0];
  setting.mouseControls = toggles[1];
  setting.casualControls = toggles[2];
  setting.inversePitchStandalone = &inverse.toggle;
  // The group turns the old scheme off before the new one on, so each scheme only has to say
  // what it switches: classic the roll, mouse the mouse (and with it the roll), casual no roll.
  Ref<ControlsSetting> ref(&setting);
  toggles[0]->onValueChanged.AddListener([ref](bool on) {
    if (ref) ref->OnRollEnabledChanged(on);
  });
  toggles[1]->onValueChanged.AddListener([ref](bool on) {
    if (ref) ref->OnMouseEnabledChanged(on);
  });
  toggles[2]->onValueChanged.AddListener([ref](bool on) {
    if (ref && on) ref->OnRollEnabledChanged(false);
  });
  inverse.toggle.onValueChanged.AddListener([ref](bool on) {
    if (ref) ref->OnInversePitchChanged(on);
  });
}

namespace {

// How much the renderer spends on a frame: stored by name, applied from the next frame on.
void BuildQuality(Scene& scene, Transform& c, const std::string& prefix) {
  MakeHeading(scene, prefix + "QualityHeading", c, "Picture",
              At({0, 1}, {kRightColumn, -446}, {kColumn, 40}));
  RectTransform& row =
      MakeElement(scene, prefix + "Qualities", c, At({0, 1}, {kRightColumn, -486}, {kColumn, 48}));
  auto& qualities = row.sceneObject().AddComponent<ToggleGroup>();
  const RenderSystem* renderer =
      Engine::Exists() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
  const RenderQuality current = renderer != nullptr
                                    ? renderer->quality
                                    : ParseRenderQuality(Settings::GetString(kRenderQualityKey))
                                          .value_or(RenderQuality::Medium);
  const std::pair<RenderQuality, const char*> choices[] = {{RenderQuality::Low, "Fast"},
                                                           {RenderQuality::Medium, "Balanced"},
                                                           {RenderQuality::High, "Best"}};
  const float places[][2] = {{0, 130}, {140, 190}, {340, 130}};  // x and width of each choice
  for (size_t i = 0; i < std::size(choices); ++i) {
    // Named copies: clang 14 (the browser build's) can't capture structured bindings.
    const RenderQuality quality = choices[i].first;
    const char* label = choices[i].second;
    ToggleParts choice =
        MakeToggle(scene, prefix + names::kQualityToggle + std::to_string(i), row.transform(),
                   label, At({0, 0.5f}, {places[i][0], 0}, {places[i][1], 48}), quality == current);
    choice.toggle.SetGroup(&qualities);
    choice.toggle.onValueChanged.AddListener([quality](bool on) {
      if (!on) return;
      Settings::SetString(kRenderQualityKey, RenderQualityName(quality));
      if (!Engine::Exists()) return;
      if (RenderSystem* r = Engine::Current().GetSystem<RenderSystem>()) r->quality = quality;
    });
  }
}

}  // namespace

SettingsScreen BuildSettingsScreen(Scene& scene, Transform& root, const std::string& prefix) {
  RectTransform& panel = MakeElement(scene, prefix + names::kPanel, root, Fill());
  auto& group = panel.sceneObject().AddComponent<CanvasGroup>();
  MakeBackdrop(scene, prefix + "SettingsBackdrop", panel.transform());
  const Panel card = MakePanel(scene, prefix + "SettingsCard", panel.transform(),
                               Centered({0, 0}, kCardSize), colors::kCard, 30.0f);
  Transform& c = card.content.transform();
  MakeTitle(scene, prefix + "SettingsTitle", c, "Settings", At({0, 1}, {0, 0}, {700, 56}),
            colors::kInk, Text::Anchor::MiddleLeft);

  BuildSound(scene, c, prefix);
  if (DisplaySettings::Available()) BuildDisplay(scene, c, prefix);
  BuildSteeringSettings(scene, c, panel, prefix, {kRightColumn, -70});
  BuildQuality(scene, c, prefix);

  ButtonParts back = MakeButton(scene, prefix + names::kBackButton, c, "Back",
                                At({1, 0}, {0, 0}, {220, 64}), ButtonKind::Quiet);
  // The back button's swap: this screen fades out and the menu (set by the caller) fades in.
  auto& fade = back.button.sceneObject().AddComponent<CrossFadeCanvasGroups>();
  fade.fromGroup = &group;
  fade.speed = 4.0f;
  AddBackKey(back.button);
  auto& leave = back.button.sceneObject().AddComponent<BackButton>();
  back.button.onClick.AddListener(&leave, &BackButton::Activate);

  group.SetAlpha(0.0f);
  panel.sceneObject().SetActive(false);
  return {group, leave};
}
