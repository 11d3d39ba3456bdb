#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"

namespace engine {
class Scene;
}

class GameProgressTracker;
class LevelFailController;
class PauseController;
class RevivePermissionProvider;
class UIEventsPublisher;

// What the flight screen's interface needs from the rest of the flight scene. Every field may be
// left unset: a component left unset is looked up in the scene when the interface is built (the
// first of its type, disabled ones included), and when there is none the wiring that needs it is
// skipped. Build the level components before calling BuildFlightHud so that they are found.
struct FlightHudRefs {
  // Gets the pause panel as its pausePanelObject.
  engine::Ref<PauseController> pauseController;
  // Gets the failure menu as its levelFailMenu.
  engine::Ref<LevelFailController> levelFailController;
  // The failure menu's revive button asks it for a revive.
  engine::Ref<RevivePermissionProvider> revivePermissionProvider;
  // Gets the counter's icons, one per pickup kind.
  engine::Ref<GameProgressTracker> progressTracker;
  // The start menu's play button raises the play event through it; unset and none in the scene:
  // the interface places one on the start menu.
  engine::Ref<UIEventsPublisher> uiEventsPublisher;

  // Pictures of the three pickup kinds for the counter and the notification window; an unset
  // one is drawn as a disc in the matching colour below.
  std::array<std::shared_ptr<engine::Texture>, 3> pickupIcons{};
  std::array<engine::Color, 3> pickupColors{engine::Color{0.98f, 0.78f, 0.18f, 1},
                                            engine::Color{0.30f, 0.78f, 0.98f, 1},
                                            engine::Color{0.96f, 0.38f, 0.62f, 1}};
  // Picture of a collected fuel item; unset: a drawn fuel can.
  std::shared_ptr<engine::Texture> fuelIcon;
};

// Names of the interface's objects that the game and the self-playing pilot look up.
namespace flight_hud {
inline constexpr const char* kCanvas = "FlightHud";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kControlsButton = "ControlsButton";
inline constexpr const char* kPauseButton = "PauseButton";
inline constexpr const char* kPausePanel = "PausePanel";
inline constexpr const char* kResumeButton = "ResumeButton";
inline constexpr const char* kPauseRestartButton = "PauseRestartButton";
inline constexpr const char* kPauseSettingsButton = "PauseSettingsButton";
inline constexpr const char* kPauseSettingsPanel = "PauseControlsSettings";
inline constexpr const char* kPauseMainMenuButton = "PauseMainMenuButton";
inline constexpr const char* kFailMenu = "LevelFailMenu";
inline constexpr const char* kReviveButton = "ReviveButton";
inline constexpr const char* kRestartButton = "RestartButton";
inline constexpr const char* kFuelGauge = "FuelGauge";
inline constexpr const char* kNotificationWindow = "NotificationWindow";
inline constexpr const char* kNotificationOkButton = "NotificationOkButton";
inline constexpr const char* kTouchControls = "TouchControls";
inline constexpr const char* kTiltControls = "TiltControls";
inline constexpr const char* kCalibrationPopup = "CalibrationPopup";
inline constexpr const char* kLevelCompleteBanner = "LevelCompleteBanner";
// The counter's text of pickup kind k is named kPickupCount followed by k ("PickupCount0").
inline constexpr const char* kPickupCount = "PickupCount";
}  // namespace flight_hud

// Builds the whole 2D interface of the flight scene on its own canvas: the start menu with the
// level line and its fades, the pickup counter, the fuel gauge, the pickup notification window,
// the pause button and panel, the failure menu with revive and restart, the floating touch
// joystick with its key buttons, the tilt interface and its calibration popup, and the
// level-complete banner. Runs inside the scene builder's construction scope.
void BuildFlightHud(engine::Scene& scene, const FlightHudRefs& refs);
