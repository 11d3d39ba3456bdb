#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

class BackButton;

// Names of the settings screen's objects that tests and the pilot look up (the screen and its
// controls keep the names they had when it held the controls alone).
namespace settings_ui {
inline constexpr const char* kPanel = "ControlsSettings";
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
}  // namespace settings_ui

// The settings screen, over a menu: music and effects volumes, fullscreen and the window size
// (desktop only), the steering scheme with inverse pitch, and the picture quality. Every change is
// stored and takes effect at once. Its Back (and Escape, the phone's back key, the pad's B) fades
// it out and fades in the menu it was opened from, which the caller sets on `back` (mainMenu,
// pauseMenu). Built hidden; a CrossFadeCanvasGroups from the menu to `group` opens it. A scene with
// a second screen of the same names (the flight's own controls panel) gives a `prefix` for every
// object name of this one.
struct SettingsScreen {
  engine::CanvasGroup& group;
  BackButton& back;
};
// The steering part of the screen on its own, for the flight's controls panel: the scheme (one of
// three), inverse pitch, the steering sensitivity and the aim assist, in a column 480 wide and
// STEERING_SETTINGS_HEIGHT tall whose top-left is `at` on `content`, with the
// component that stores them on `panel`. The same choices with the same words in both places.
inline constexpr float STEERING_SETTINGS_HEIGHT = 368.0f;
void BuildSteeringSettings(engine::Scene& scene, engine::Transform& content,
                           engine::RectTransform& panel, const std::string& prefix,
                           engine::vec2 at);

SettingsScreen BuildSettingsScreen(engine::Scene& scene, engine::Transform& root,
                                   const std::string& prefix = "");
