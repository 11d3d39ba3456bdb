#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"

class BackButton;

// Names of the settings screen's objects that tests and the pilot look up (the screen and its
// controls keep the names they had when it held the controls alone).
namespace settings_ui {
inline constexpr const char* kPanel = "ControlsSettings";
inline constexpr const char* kTab = "SettingsTab";    // + the page's index
inline constexpr const char* kPage = "SettingsPage";  // + the page's index
inline constexpr const char* kMusicSlider = "MusicVolumeSlider";
inline constexpr const char* kEffectsSlider = "EffectsVolumeSlider";
inline constexpr const char* kFullscreenToggle = "FullscreenToggle";
inline constexpr const char* kWindowSizeToggle = "WindowSizeToggle";  // + the size's index
inline constexpr const char* kQualityToggle = "QualityToggle";        // + 0 low, 1 medium, 2 high
inline constexpr const char* kClassicToggle = "ClassicControlsToggle";
inline constexpr const char* kMouseToggle = "MouseControlsToggle";
inline constexpr const char* kCasualToggle = "CasualControlsToggle";
inline constexpr const char* kInversePitchToggle = "InversePitchToggle";
inline constexpr const char* kBackButton = "ControlsBackButton";
inline constexpr const char* kGameSpeedToggle = "GameSpeedToggle";  // + 0 100 %, 1 85 %, 2 70 %
inline constexpr const char* kUiScaleToggle = "UiScaleToggle";      // + 0 100 %, 1 125 %, 2 150 %
inline constexpr const char* kReducedMotionToggle = "ReducedMotionToggle";
inline constexpr const char* kHapticsToggle = "HapticsToggle";
inline constexpr const char* kTouchStickToggle = "TouchStickToggle";
inline constexpr const char* kTiltToggle = "TiltSteeringToggle";
inline constexpr const char* kFullscreenOnTapToggle = "FullscreenOnTapToggle";
// The pages, in the order of their tabs.
enum Page : int { kSoundPage, kDisplayPage, kControlsPage, kKeysPage, kAccessPage, kPageCount };
inline constexpr const char* kBindingButton = "BindingButton";  // + action + "_" + slot
inline constexpr const char* kBindingStatus = "BindingStatus";
inline constexpr const char* kResetBindingsButton = "ResetBindingsButton";
inline constexpr const char* kSensitivitySlider = "SteeringSensitivitySlider";
inline constexpr const char* kAimAssistToggle = "AimAssistToggle";
}  // namespace settings_ui

// The rows of one part of a settings screen, added top-down: each Add makes an element `width`
// wide and `height` high for a row's controls, which place themselves from its top-left corner
// (At({0, 1}, ...)). On a page of the settings screen a ScrollList stacks and scrolls the rows
// (spreading them out where a canvas unit is small on screen); elsewhere (the flight's controls
// panel) they stand one below the other from `origin`, `gap` apart.
class SettingsRows {
 public:
  static constexpr float ROW_HEIGHT = 48.0f;
  static constexpr float WIDTH = 700.0f;

  SettingsRows(engine::Scene& scene, engine::Transform& parent, std::string prefix,
               engine::vec2 origin = {0, 0}, float width = WIDTH, float gap = 10.0f);
  engine::Transform& Add(const std::string& name, float height = ROW_HEIGHT);

  engine::Scene& scene;
  const std::string prefix;
  const float width;
  // On a page of the settings screen: the page and its list's viewport, for a page that keeps
  // something in view below its list (the keys page's message line).
  engine::RectTransform* page = nullptr;
  engine::RectTransform* viewport = nullptr;

 private:
  engine::Transform& _parent;
  engine::vec2 _origin;
  float _gap;
  float _cursor = 0.0f;
};

// The settings screen, over a menu, in pages behind tabs: sound (music and effects volumes),
// display (fullscreen and the window size on the desktop, the picture quality), controls (the
// steering scheme with inverse pitch), keys (the flight's controls remapped) and access (game
// speed, interface size, reduced motion, rumble). Every change is stored and takes effect at once.
// Its Back (and Escape, the phone's back key, the pad's B) fades it out and fades in the menu it
// was opened from, which the caller sets on `back` (mainMenu, pauseMenu). Built hidden; a
// CrossFadeCanvasGroups from the menu to `group` opens it. A scene with a second screen of the
// same names (the flight's own controls panel) gives a `prefix` for every object name of this one.
struct SettingsScreen {
  engine::CanvasGroup& group;
  BackButton& back;
};
// The steering part of the screen on its own, for the flight's controls panel: the scheme (one of
// three), inverse pitch, the steering sensitivity and the aim assist, in a column 480 wide and
// STEERING_SETTINGS_HEIGHT tall whose top-left is `at` on `content`, with the
// component that stores them on `panel`. The same choices with the same words in both places.
inline constexpr float STEERING_SETTINGS_HEIGHT = 372.0f;
void BuildSteeringSettings(engine::Scene& scene, engine::Transform& content,
                           engine::RectTransform& panel, const std::string& prefix,
                           engine::vec2 at);
void AddSteeringRows(SettingsRows& rows, engine::RectTransform& panel);
// How the stick feels (steering_feel_rows.cpp), below the steering scheme here and on the
// flight's controls panel: the steering sensitivity (a slider 0..100 with its number) and the aim
// assist switch, a row each. Both are stored at once and steer the plane from its next physics
// step.
void AddSteeringFeelRows(SettingsRows& rows);
// The access page's rows (settings_access_rows.cpp) and the keys page's (settings_key_rows.cpp).
void AddAccessRows(SettingsRows& rows);
void AddKeyBindingRows(SettingsRows& rows);
// A phone's and the browser's rows (settings_phone_rows.cpp): how a finger steers, the stick or
// tilt (offered where the device can tilt), bound to a ControlsSetting on `panel`; and the
// browser's switch for the whole screen at the first tap.
void AddTouchSteeringRows(SettingsRows& rows, engine::RectTransform& panel);
void AddBrowserDisplayRows(SettingsRows& rows);
// A row's label on the left and a choice of `count` toggles in one group to its right, named
// `name` + the index; the toggle of `selected` starts on, and `choose` hears the index chosen.
void AddChoiceRow(SettingsRows& rows, const std::string& name, const std::string& label,
                  const std::vector<std::string>& choices, int selected,
                  std::function<void(int)> choose, float labelWidth = 220.0f);

// A row with a bold label, a slider over 0..`max` and the number it is at, named `name` (+
// "Label", "Value"). `store` keeps and applies the player's choice; `preview` (optional) applies it
// alone while a drag lasts: a drag is stored once, when it ends (each store is a durable write),
// and a key or pad step at once.
engine::Slider& AddSliderRow(SettingsRows& rows, const std::string& name, const std::string& label,
                             int max, int value, std::function<void(int)> store,
                             std::function<void(int)> preview = nullptr, float height = 48.0f);

SettingsScreen BuildSettingsScreen(engine::Scene& scene, engine::Transform& root,
                                   const std::string& prefix = "");
