#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// The game state that is not part of any scene. Its stored properties read and write the settings
// store on every call; its per-run fields live from program start to program end, through every
// scene load.
class GameModel {
 public:
  using GameEvent = engine::Callback<>;

  // Stored keys.
  static constexpr const char* LEVEL = "LEVEL";
  static constexpr const char* LOCATION_NAME = "LOCATION_NAME";
  static constexpr const char* DESTINATION_POINT = "DESTINATION_POINT";
  static constexpr const char* CURRENT_POINT = "CURRENT_POINT";
  static constexpr const char* LAST_DESTINATION_LEVEL = "LAST_DESTINATION_LEVEL";

  // The sound range of the stored levels: a stored value outside is read as the nearest value
  // inside (a negative level as 0), with a warning in the log. No player reaches MAX_LEVEL, and
  // everything computed from a level (its number on screen, the date, the counts) stays in range.
  // Stored map points are checked against the map where they are used.
  static constexpr int MAX_LEVEL = 1'000'000;

  // Number of levels completed; the level being flown is shown as Level() + 1.
  static int Level();
  static void SetLevel(int value);
  // Destination town of the current leg.
  static std::string LocationName();
  static void SetLocationName(const std::string& value);
  // Destination map point; -1 = none chosen yet.
  static int DestinationPoint();
  static void SetDestinationPoint(int value);
  // Map point where the plane stands; -1 = journey not begun.
  static int CurrentPoint();
  static void SetCurrentPoint(int value);
  // Level() at the time the destination was last chosen.
  static int LastDestinationLevel();
  static void SetLastDestinationLevel(int value);

  // Per-level state, rebuilt by InitGame at the start of every flight level. Index k is the
  // pickup kind 0, 1 or 2. All zeros (and no markers) until InitGame first runs.
  static inline std::array<int, 3> NeededPickups{};
  static inline std::array<int, 3> CurrentPickups{};
  static inline std::array<int, 3> PickupsStartLevels{};
  // Pickup position markers registered by the flight scene.
  static inline std::vector<engine::Ref<engine::Transform>> PickupPositions;

  // Fuel of the simple fuel controller, 1 = full tank.
  static inline float Fuel = 1.0f;
  // Tells the map scene to play its sequence before the next flight.
  static inline bool NeedShowMap = true;
  static inline bool GameStarted = false;
  // Date and story lines of the current leg.
  static inline std::string DateText;
  static inline std::string StoryText;

  static inline engine::Event<> OnPlayerWin;
  static inline engine::Event<> OnStart;

  // Prepares the quotas, counts and marker list for the stored level.
  static void InitGame();
  // True when every kind's count has reached its quota (a quota of 0 is met from the start).
  static bool AllPickupsCollected();
  // Fills the tank of the simple fuel controller: Fuel becomes exactly 1.
  static void AddFuel();
};
