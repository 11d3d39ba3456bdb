/*
 * Keeps progress in the settings store and derives the per-level pickup quotas from it. InitGame
 * computes a quota per kind from the stored level, replaces large ones with a random draw, then
 * clears the kinds that start at a later level. AllPickupsCollected compares the counts with that
 * result.
 */
#include "game_state/game_model.h"

#include <limits>

#include "engine/core/random.h"
#include "engine/services/settings_store.h"

using engine::Settings;

namespace {
// Truncates towards zero like a float-to-int conversion, saturating instead of overflowing for
// values outside the int range (a huge stored level must not be undefined behaviour).
int TruncatePlusOne(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (value >= kLimit) return std::numeric_limits<int>::max();
  // The one is added after saturating, hence min() + 1 here.
  if (value <= -kLimit) return std::numeric_limits<int>::min() + 1;
  const int truncated = static_cast<int>(value);
  return truncated == std::numeric_limits<int>::max() ? truncated : truncated + 1;
}
}  // namespace

int GameModel::Level() {
  return Settings::GetIntInRange(LEVEL, 0, 0, MAX_LEVEL);
}
void GameModel::SetLevel(int value) {
  Settings::SetInt(LEVEL, value);
}

std::string GameModel::LocationName() {
  return Settings::GetString(LOCATION_NAME, "aaaaaaaaa");
}
void GameModel::SetLocationName(const std::string& value) {
  Settings::SetString(LOCATION_NAME, value);
}

int GameModel::DestinationPoint() {
  return Settings::GetInt(DESTINATION_POINT, -1);
}
void GameModel::SetDestinationPoint(int value) {
  Settings::SetInt(DESTINATION_POINT, value);
}

int GameModel::CurrentPoint() {
  return Settings::GetInt(CURRENT_POINT, -1);
}
void GameModel::SetCurrentPoint(int value) {
  Settings::SetInt(CURRENT_POINT, value);
}

int GameModel::LastDestinationLevel() {
  // The default of -1 lies below anything Level() returns, so an unset value never equals a real
  // level.
  return Settings::GetIntInRange(LAST_DESTINATION_LEVEL, -1, -1, MAX_LEVEL);
}
void GameModel::SetLastDestinationLevel(int value) {
  Settings::SetInt(LAST_DESTINATION_LEVEL, value);
}

void GameModel::InitGame() {
  // Markers registered before this call are dropped, so a scene has to register its own
  // afterwards.
  PickupPositions = {};
  NeededPickups = {0, 0, 0};
  CurrentPickups = {0, 0, 0};
  PickupsStartLevels = {0, 0, 0};
  PickupsStartLevels = {0, 2, 4};

  const int level = Level();
  // Single-precision products, truncated towards zero, as the quota table is defined.
  const float l = static_cast<float>(level);
  // At level 5 the products 5, 1.5 and 1 give 6, 2 and 2 before the draws below.
  NeededPickups[0] = TruncatePlusOne(l);
  NeededPickups[1] = TruncatePlusOne(l * 0.3f);
  NeededPickups[2] = TruncatePlusOne(l * 0.2f);

  // The draws take over from levels 3, 7 and 15, where the formula first gives 4, 3 and 4.
  if (NeededPickups[0] >= 4) NeededPickups[0] = engine::Random::Range(1, 4);
  if (NeededPickups[1] >= 3) NeededPickups[1] = engine::Random::Range(0, 2);
  if (NeededPickups[2] >= 4) NeededPickups[2] = engine::Random::Range(0, 3);

  // Must follow the formula, which gives at least 1 even at level 0: at level 1 the second kind
  // gets 1, cleared here because it starts at level 2.
  for (int kind = 1; kind <= 2; ++kind) {
    if (level < PickupsStartLevels[static_cast<size_t>(kind)]) {
      NeededPickups[static_cast<size_t>(kind)] = 0;
    }
  }
}

// A surplus of one kind does not make up for another. Before the first InitGame all quotas are 0,
// so the result is true.
bool GameModel::AllPickupsCollected() {
  for (size_t k = 0; k < 3; ++k) {
    if (CurrentPickups[k] < NeededPickups[k]) return false;
  }
  return true;
}

void GameModel::AddFuel() {
  Fuel = 1.0f;
}
