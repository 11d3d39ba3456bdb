#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class GameProgressTracker;
class LevelBroundsTracker;

// Tells the player about the edge of the level's area before the airplane crosses it: heading
// out within `warnDistance` of the edge (or closer than a quarter of that whichever way), a
// "Turn back!" card shows with the way back (turn left, turn right, turn around, or lower when
// the ceiling is near), and stays up while the airplane is outside and being put back. It also
// draws the bounds tracker's reset fade as a pale veil over the picture. The card shows only
// while the flight runs: the pause card, the failure menu and the level-complete banner show
// without it, and it comes back on resume if the airplane is still near the edge.
//
// The area is the union of the boxes tagged with the tracker's `levelBoundsTag` (axis-aligned,
// as the flight scene places them).
class LevelBoundsWarning : public engine::Component {
 public:
  engine::Ref<LevelBroundsTracker> tracker;  // unset: the first in the scene
  engine::Ref<engine::CanvasGroup> card;
  engine::Ref<engine::Text> hint;
  engine::Ref<engine::Image> veil;
  float warnDistance = 60.0f;
  float veilAlpha = 0.9f;

  static constexpr const char* TURN_BACK = "Turn back!";

  struct Box {
    engine::vec3 centre{0.0f};
    engine::vec3 half{0.0f};
  };
  // How far `position` is from leaving the area (0 when it is outside every box), the way out
  // through the nearest side, and the way back into it (unit vectors in the world).
  struct Edge {
    float distance = 0.0f;
    engine::vec3 outward{0.0f};
    engine::vec3 wayBack{0.0f};
  };
  static Edge NearestEdge(const engine::vec3& position, const std::vector<Box>& area);
  // The words for `wayBack` seen from an airplane turned by `heading`.
  static std::string WayBackHint(const engine::quat& heading, const engine::vec3& wayBack);

  bool warning() const { return _warning; }

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  std::vector<Box> Area() const;
  bool FlightRunning() const;

  bool _warning = false;
  engine::Ref<GameProgressTracker> _progress;
};
