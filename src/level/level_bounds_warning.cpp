#include "level/level_bounds_warning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_progress_tracker.h"
#include "level/level_bounds_tracker.h"

using namespace engine;

void LevelBoundsWarning::OnFirstActivated() {
  if (!tracker) tracker = FindFirst<LevelBroundsTracker>();
  _progress = FindFirst<GameProgressTracker>();
}

// Time below full speed means a card is over the flight or about to be (the pause, the failure
// menu and its fade, the level's closing run-down, a notice); a completed level has its banner.
bool LevelBoundsWarning::FlightRunning() const {
  if (Time::timeScale() < 1.0f) return false;
  const GameProgressTracker* progress = _progress.get();
  return progress == nullptr || !progress->levelCompleted();
}

std::vector<LevelBoundsWarning::Box> LevelBoundsWarning::Area() const {
  std::vector<Box> area;
  const LevelBroundsTracker* t = tracker.get();
  if (t == nullptr || t->levelBoundsTag.empty()) return area;
  for (SceneObject* object : sceneObject().scene().FindObjectsWithTag(t->levelBoundsTag)) {
    const auto* box = object->GetComponent<BoxCollider>();
    if (box == nullptr) continue;
    const Transform& at = object->transform();
    area.push_back(
        {at.TransformPoint(box->center()), glm::abs(box->size() * at.lossyScale()) * 0.5f});
  }
  return area;
}

namespace {
// Room left before each side of `box`: the four walls and the ceiling. The floor is under the
// ground, which the airplane meets first, so it does not count (negative room: outside).
vec3 Room(const LevelBoundsWarning::Box& box, const vec3& position) {
  vec3 room = box.half - glm::abs(position - box.centre);
  if (position.y >= box.centre.y - box.half.y) room.y = box.centre.y + box.half.y - position.y;
  return room;
}
}  // namespace

LevelBoundsWarning::Edge LevelBoundsWarning::NearestEdge(const vec3& position,
                                                         const std::vector<Box>& area) {
  Edge edge;
  const Box* deepest = nullptr;
  for (const Box& box : area) {
    const vec3 room = Room(box, position);
    const float depth = std::min({room.x, room.y, room.z});
    if (depth >= 0.0f && (deepest == nullptr || depth > edge.distance)) {
      deepest = &box;
      edge.distance = depth;
    }
  }
  // Back towards the middle of the box the airplane is deepest in, or of the nearest one.
  if (deepest == nullptr) {
    float best = 1e30f;
    for (const Box& box : area) {
      const float d = glm::distance(position, box.centre);
      if (d < best) {
        best = d;
        deepest = &box;
      }
    }
  }
  if (deepest == nullptr) return edge;
  const vec3 toCentre = deepest->centre - position;
  const vec3 room = Room(*deepest, position);
  if (room.y <= room.x && room.y <= room.z) {
    edge.outward = {0.0f, 1.0f, 0.0f};
  } else if (room.x <= room.z) {
    edge.outward = {toCentre.x < 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
  } else {
    edge.outward = {0.0f, 0.0f, toCentre.z < 0.0f ? 1.0f : -1.0f};
  }
  // The ceiling close: down. Otherwise level towards the middle.
  if (room.y < std::min(room.x, room.z) && toCentre.y < 0.0f) {
    edge.wayBack = {0.0f, -1.0f, 0.0f};
  } else {
    edge.wayBack = SafeNormalize(vec3(toCentre.x, 0.0f, toCentre.z));
  }
  return edge;
}

std::string LevelBoundsWarning::WayBackHint(const quat& heading, const vec3& wayBack) {
  if (wayBack.y < -0.5f) return "Fly lower";
  const vec3 local = glm::inverse(heading) * wayBack;
  const float angle = std::atan2(local.x, local.z) * kRadToDeg;  // + to the right
  if (std::abs(angle) < 40.0f) return "Keep this heading";
  if (std::abs(angle) > 140.0f) return "Turn around";
  return angle > 0.0f ? "Turn right" : "Turn left";
}

void LevelBoundsWarning::OnFrame() {
  const LevelBroundsTracker* t = tracker.get();
  if (t == nullptr) return;
  const Transform& plane = t->transform();
  const Edge edge = NearestEdge(plane.position(), Area());
  const bool resetting = t->resetFade() > 0.0f;
  const bool headingOut = glm::dot(plane.forward(), edge.outward) > 0.1f;
  _warning = FlightRunning() && ((edge.distance < warnDistance && headingOut) ||
                                 edge.distance < warnDistance * 0.25f || resetting);
  if (CanvasGroup* group = card.get()) {
    group->sceneObject().SetActive(_warning);
  }
  if (Text* words = hint.get(); words != nullptr && _warning) {
    words->text = resetting ? "Back to the start" : WayBackHint(plane.rotation(), edge.wayBack);
  }
  if (Image* cover = veil.get()) {
    cover->sceneObject().SetActive(t->resetFade() > 0.0f);
    Color c = cover->color;
    c.a = t->resetFade() * veilAlpha;
    cover->color = c;
  }
}
