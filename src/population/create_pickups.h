#pragma once

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/template.h"

// Spawns the level's pickups 0.1 s after it is first activated (the progress tracker counts
// them at 0.2 s): eight or more copies of each quota kind the stored level has reached, and the
// fuel pickup, scattered in a cube around the spawner as its children. The twelfth and later
// copies of one template go onto the position markers registered in GameModel::PickupPositions,
// taken from the end of the list, each at most once.
//
// Two optional pieces of scene data keep the pickups where a new player can reach them: a flatter
// scatter (a vertical half-size of its own), and a box near the take-off where the first copy of
// every kind the level asks for is scattered instead, so that one of each is found soon after
// leaving the runway. Either way every copy costs the same three draws.
class CreatePickups : public engine::Component {
 public:
  // Entry k carries a PickupSphere whose PickupIndex is k.
  std::array<engine::Template, 3> pickups{};
  engine::Template fuel;
  // Half the edge of the scatter cube, world units.
  float radius = 400.0f;
  // Half the height of the scatter; without it the scatter is a cube of `radius`.
  std::optional<float> heightRadius;
  // A box (world centre and half-size) where copy 0 of each kind with a quota is scattered.
  struct Box {
    engine::vec3 centre{0.0f};
    engine::vec3 halfSize{0.0f};
  };
  std::optional<Box> firstCopyBox;

  // Fewest copies spawned of any template that is spawned at all.
  static constexpr int MIN_COPIES = 8;
  // Fuel pickups: fewer than the level number, and fewer than this.
  static constexpr int MAX_FUEL_PICKUPS = 50;
  // Copies from this index on are moved onto markers.
  static constexpr int FIRST_MARKER_COPY = 11;

 protected:
  void OnFirstActivated() override;

 private:
  void LateStart();
  void CreateObjects(const engine::Template& prefab, int count, bool needed);
};
