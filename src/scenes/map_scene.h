/*
 * Holds the names shared by the map scene's builder and the code that finds its objects, so both
 * sides use one spelling. BuildMapScene fills the scene it is given, and RegisterMapScene hands
 * that builder to the engine.
 */
#pragma once

#include "map/map_journey.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// Names of the map scene's objects that the game and the tests look up.
namespace map_scene {
// The key the scene is registered under, not an object name; a request to load the map has to use
// the same string.
inline constexpr const char* kSceneName = "Map";
inline constexpr const char* kMapView = "MapView";
inline constexpr const char* kMapIntro = "MapIntro";
inline constexpr const char* kJourney = "Journey";
inline constexpr const char* kPoints = "Points";
inline constexpr const char* kCameraPivot = "CameraPivot";
inline constexpr const char* kMapCamera = "MapCamera";
inline constexpr const char* kPilotMark = "PilotMark";
inline constexpr const char* kCircleArrow = "CircleArrow";
inline constexpr const char* kFlownRoute = "FlownRoute";
inline constexpr const char* kNextLeg = "NextLeg";
inline constexpr const char* kTextTop = "TextTop";
inline constexpr const char* kTextDown = "TextDown";
inline constexpr const char* kPanelTop = "PanelTop";
inline constexpr const char* kPanelDown = "PanelDown";
inline constexpr const char* kViewfinder = "Viewfinder";
inline constexpr const char* kScreen = "MapScreen";
}  // namespace map_scene

void BuildMapScene(engine::Scene& scene);
void RegisterMapScene(engine::Engine& engine);
