#pragma once

#include "engine/core/scene.h"
#include "scenes/menu_country.h"
#include "scenes/settings_screen.h"

namespace engine {
class Engine;
}

// "MainMenu": the title over a view of the country with the little plane flying by. From here
// "PlayButton" loads "Map"; the settings screen opens over the menu and go back to it; the sound
// switch turns everything the player hears off and on; "Privacy" opens the privacy screen (with
// the tracking choice and the withdrawal); "Exit" quits. The menu music plays on the object
// "Music".
void BuildMainMenuScene(engine::Scene& scene);
void RegisterMainMenuScene(engine::Engine& engine);

inline constexpr const char* kMainMenuSceneName = "MainMenu";

// Object names a scene or test can look up.
namespace main_menu_ui {
inline constexpr const char* kCanvas = "MenuCanvas";
inline constexpr const char* kMenuPanel = "MainMenuPanel";
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kSettingsButton = "ControlsButton";
inline constexpr const char* kPrivacyButton = "PrivacyButton";
inline constexpr const char* kExitButton = "ExitButton";
inline constexpr const char* kQuitDialog = "QuitDialog";
inline constexpr const char* kQuitButton = "QuitButton";
inline constexpr const char* kStayButton = "StayButton";
inline constexpr const char* kSoundToggle = "SoundToggle";
// The settings screen (scenes/settings_screen.h).
inline constexpr const char* kSettingsPanel = settings_ui::kPanel;
inline constexpr const char* kClassicToggle = settings_ui::kClassicToggle;
inline constexpr const char* kMouseToggle = settings_ui::kMouseToggle;
inline constexpr const char* kCasualToggle = settings_ui::kCasualToggle;
inline constexpr const char* kInversePitchToggle = settings_ui::kInversePitchToggle;
inline constexpr const char* kSettingsBackButton = settings_ui::kBackButton;
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kFlyby = kMenuFlybyName;
}  // namespace main_menu_ui
