#include "population/create_pickups.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game_state/game_model.h"

using engine::Log;

void CreatePickups::OnFirstActivated() {
  ScheduleCall(&CreatePickups::LateStart, 0.1f);
}

void CreatePickups::LateStart() {
  const int level = GameModel::Level();
  // More fuel with every level, up to a cap that keeps a flight's cost bounded at any level.
  const int fuelCount = engine::Random::Range(1, std::min(level, MAX_FUEL_PICKUPS));
  Log::Info("LEVEL = " + std::to_string(level));

  // Kind 0 comes at every level; the others from their start level on, whatever their quota.
  CreateObjects(pickups[0], 2 * GameModel::NeededPickups[0], GameModel::NeededPickups[0] > 0);
  Log::Info("_pickups[1]");
  if (level >= GameModel::PickupsStartLevels[1]) {
    CreateObjects(pickups[1], 2 * GameModel::NeededPickups[1], GameModel::NeededPickups[1] > 0);
  }
  Log::Info("_pickups[2]");
  if (level >= GameModel::PickupsStartLevels[2]) {
    CreateObjects(pickups[2], 2 * GameModel::NeededPickups[2], GameModel::NeededPickups[2] > 0);
  }

  Log::Info(" GameModel.PickupPositions.Count = " +
            std::to_string(GameModel::PickupPositions.size()));
  for (int k = 0; k < 3; ++k) {
    Log::Info(" GameModel.NeededPickups[" + std::to_string(k) +
              "] = " + std::to_string(GameModel::NeededPickups[static_cast<size_t>(k)]));
  }
  CreateObjects(fuel, fuelCount, false);
}

void CreatePickups::CreateObjects(const engine::Template& prefab, int count, bool needed) {
  if (!prefab) {
    Log::Error("CreatePickups: pickup template \"" + prefab.name + "\" is missing; none placed");
    return;
  }
  const int n = std::max(count, MIN_COPIES);
  const Box scatter{transform().position(), {radius, heightRadius.value_or(radius), radius}};
  auto& markers = GameModel::PickupPositions;
  for (int i = 0; i < n; ++i) {
    const Box& box = (i == 0 && needed && firstCopyBox) ? *firstCopyBox : scatter;
    const float dx = engine::Random::Range(-box.halfSize.x, box.halfSize.x);
    const float dy = engine::Random::Range(-box.halfSize.y, box.halfSize.y);
    const float dz = engine::Random::Range(-box.halfSize.z, box.halfSize.z);
    engine::SceneObject* copy = engine::Spawn(prefab, box.centre + engine::vec3(dx, dy, dz),
                                              engine::quat(1, 0, 0, 0), &transform());
    if (copy == nullptr || i < FIRST_MARKER_COPY) continue;
    // From the last marker down to the second: the first one is never taken. Markers whose
    // object is gone are skipped and stay in the list.
    for (size_t j = markers.size(); j-- > 1;) {
      if (engine::Transform* marker = markers[j].get()) {
        copy->transform().SetPosition(marker->position());
        markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(j));
        break;
      }
    }
  }
}
