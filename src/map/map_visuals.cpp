#include "map/map_visuals.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game_state/game_model.h"
#include "map/map_registry.h"

namespace {

using engine::vec3;

// A distance as the log shows it: up to seven significant digits, no trailing zeros.
std::string FormatDistance(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.7g", static_cast<double>(value));
  return buffer;
}

// `from` moved toward `to` by at most `maxStep`, never past it.
vec3 MoveTowards(const vec3& from, const vec3& to, float maxStep) {
  const vec3 delta = to - from;
  const float distance = glm::length(delta);
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + delta / distance * maxStep;
}

}  // namespace

bool MapVisuals::IsPoint(int index) const {
  return index >= 0 && index < pointCount() && points[static_cast<size_t>(index)];
}

vec3 MapVisuals::PointPosition(int index) const {
  return points[static_cast<size_t>(index)]->position();
}

void MapVisuals::OnFirstActivated() {
  Instance = this;
  ShowingMap = false;
  if (circleArrow) circleArrow->sceneObject().SetActive(false);
  (void)engine::Random::Range(0, static_cast<int>(mapCameras.size()));
  if (GameModel::NeedShowMap) {
    ShowingMap = true;
  } else {
    ScheduleCall(&MapVisuals::StartGame, SKIP_MAP_DELAY);
  }
  NewCameraXRotation();
  Init();
  StartActionMoveToCurrent();
}

void MapVisuals::OnFrame() {
  if (_action != nullptr) (this->*_action)();
  if (cameraPivot) cameraPivot->Rotate(cameraRotateVector * engine::Time::deltaTime());
}

void MapVisuals::Init() {
  MapRegistry::Init();
  // Both the map view's start and the map intro build the labels; the labels of an earlier call
  // are removed so that each town is labelled once.
  for (const engine::Ref<Marker>& marker : Markers) {
    if (marker) engine::Destroy(marker->sceneObject());
  }
  Markers.clear();
  if (pointCount() > static_cast<int>(MapRegistry::DestinationNames.size())) {
    engine::Log::Error("MapVisuals: " + std::to_string(pointCount()) + " map points but only " +
                       std::to_string(MapRegistry::DestinationNames.size()) +
                       " town names; the extra points stay unnamed");
  }
  for (int i = 0; i < pointCount(); ++i) {
    const engine::Ref<engine::Transform>& point = points[static_cast<size_t>(i)];
    Marker* marker = nullptr;
    if (point) {
      engine::SceneObject* copy =
          engine::Spawn(markerPrefab, point->position(), engine::quat(1.0f, 0.0f, 0.0f, 0.0f));
      if (copy != nullptr) {
        marker = copy->GetComponent<Marker>();
        const size_t name = static_cast<size_t>(i);
        if (marker != nullptr) {
          marker->Init(name < MapRegistry::DestinationNames.size()
                           ? MapRegistry::DestinationNames[name]
                           : std::string());
        }
        copy->transform().SetParent(&transform(), true);
      }
      point->sceneObject().SetActive(false);
    }
    Markers.emplace_back(marker);
  }
  ShowingMap = true;
}

int MapVisuals::GetNewStartPoint() {
  return engine::Random::Range(0, pointCount());
}

// Looks for a point near the current one. A coin flip picks a side: east looks for a larger x,
// west for a smaller one. Each side runs up to three passes, the next only when the one before
// found nothing, and the first index taken is the answer:
//
//   east: 1) ascending, closer than 6, a coin flip, east of it; 2) the same closer than 8;
//         3) descending, closer than 9, west of it.
//   west: 1) descending, closer than 6, a coin flip, west of it; 2) descending, closer than 8,
//         a coin flip, either side; 3) descending, closer than 9, either side.
//
// Every examined index logs its distance. The tests of an index stop at the first that fails,
// so a pass's coin is flipped only for indices within its distance (the current point too).
// Descending passes stop before index 0. With nothing found the answer is 0.
int MapVisuals::GetNewDestinationPoint() {
  const int cur = GameModel::CurrentPoint();
  if (!IsPoint(cur)) {
    engine::Log::Error("MapVisuals: the current point " + std::to_string(cur) +
                       " is not a map point; destination 0");
    return 0;
  }
  const int count = pointCount();
  const vec3 origin = PointPosition(cur);
  enum class Side { East, West, Any };
  auto taken = [&](int i, float limit, bool coin, Side side) {
    if (!IsPoint(i)) return false;
    const vec3 p = PointPosition(i);
    const float d = glm::distance(origin, p);
    engine::Log::Info("dist = " + FormatDistance(d));
    if (!(d < limit)) return false;
    if (coin && !(engine::Random::Value() > 0.5f)) return false;
    if (side == Side::East && !(p.x > origin.x)) return false;
    if (side == Side::West && !(p.x < origin.x)) return false;
    return i != cur;
  };

  if (engine::Random::Value() > 0.5f) {
    for (int i = 0; i < count; ++i) {
      if (taken(i, 6.0f, true, Side::East)) return i;
    }
    for (int i = 0; i < count; ++i) {
      if (taken(i, 8.0f, true, Side::East)) return i;
    }
    for (int i = count - 1; i >= 1; --i) {
      if (taken(i, 9.0f, false, Side::West)) return i;
    }
  } else {
    for (int i = count - 1; i >= 1; --i) {
      if (taken(i, 6.0f, true, Side::West)) return i;
    }
    for (int i = count - 1; i >= 1; --i) {
      if (taken(i, 8.0f, true, Side::Any)) return i;
    }
    for (int i = count - 1; i >= 1; --i) {
      if (taken(i, 9.0f, false, Side::Any)) return i;
    }
  }
  return 0;
}

void MapVisuals::SetBikePositionVisuals() {
  const int cur = GameModel::CurrentPoint();
  if (mapPositionVisuals && IsPoint(cur)) {
    mapPositionVisuals->transform().SetPosition(PointPosition(cur));
  }
}

void MapVisuals::StartActionMoveToCurrent() {
  const int cur = GameModel::CurrentPoint();
  if (!IsPoint(cur)) return;  // the map intro starts it again once a point is chosen
  _target = points[static_cast<size_t>(cur)];
  _action = &MapVisuals::ActionMoveToCurrent;
}

void MapVisuals::MoveTowardsTarget(const engine::Ref<engine::Transform>& zoomGoal) {
  if (!_target || !cameraPivot) return;
  const float step = MOVE_SPEED * engine::Time::deltaTime();
  cameraPivot->SetPosition(MoveTowards(cameraPivot->position(), _target->position(), step));
  if (mapCameraTransform && zoomGoal) {
    mapCameraTransform->SetLocalPosition(
        MoveTowards(mapCameraTransform->localPosition(), zoomGoal->localPosition(), step));
  }
}

void MapVisuals::ActionMoveToCurrent() {
  MoveTowardsTarget(cameraZoomInPos);
  if (!_target || !cameraPivot) return;
  if (glm::distance(cameraPivot->position(), _target->position()) < ARRIVAL_DISTANCE) {
    _timer += engine::Time::deltaTime();
    if (_timer > ARRIVAL_WAIT) StartActionMoveToDestination();
  }
}

void MapVisuals::StartActionMoveToDestination() {
  ShowingMap = true;
  const int destination = GameModel::DestinationPoint();
  if (!IsPoint(destination)) {
    engine::Log::Error("MapVisuals: the destination " + std::to_string(destination) +
                       " is not a map point; the flight starts");
    _action = nullptr;
    StartGame();
    return;
  }
  _target = points[static_cast<size_t>(destination)];
  _action = &MapVisuals::ActionMoveToDestination;
  _timer = 0.0f;
  if (circleArrow) {
    circleArrow->SetPosition(PointPosition(destination));
    const int cur = GameModel::CurrentPoint();
    if (IsPoint(cur)) circleArrow->LookAt(PointPosition(cur));
    circleArrow->SetEulerAngles({90.0f, circleArrow->eulerAngles().y, 90.0f});
    circleArrow->sceneObject().SetActive(true);
  }
  if (destination < static_cast<int>(Markers.size()) && Markers[static_cast<size_t>(destination)]) {
    Markers[static_cast<size_t>(destination)]->SetSquareGreen();
  }
  NewCameraXRotation();
}

void MapVisuals::ActionMoveToDestination() {
  MoveTowardsTarget(cameraZoomInPos2);
  if (!_target || !cameraPivot) return;
  if (glm::distance(cameraPivot->position(), _target->position()) < ARRIVAL_DISTANCE) {
    _timer += engine::Time::deltaTime();
    if (_timer > ARRIVAL_WAIT) {
      _action = nullptr;
      StartGame();
    }
  }
}

void MapVisuals::SkipToEnd() {
  if (_action == nullptr) return;
  if (movingToDestination() && _skipped) {
    _action = nullptr;
    StartGame();
    return;
  }
  if (movingToCurrent()) {
    StartActionMoveToDestination();
    if (_action == nullptr) return;  // no destination: the flight has been started
  }
  _skipped = true;
  if (cameraPivot && _target) cameraPivot->SetPosition(_target->position());
  if (mapCameraTransform && cameraZoomInPos2) {
    mapCameraTransform->SetLocalPosition(cameraZoomInPos2->localPosition());
  }
  _timer = ARRIVAL_WAIT - SKIP_HOLD;
}

void MapVisuals::NewCameraXRotation() {
  const int x = engine::Random::Range(0, 0);
  const int y = engine::Random::Range(0, 0);
  cameraRotateVector = {static_cast<float>(x), static_cast<float>(y), 0.0f};
}

void MapVisuals::EnablePointBG(int index) {
  if (index < 0 || index >= static_cast<int>(Markers.size()) ||
      !Markers[static_cast<size_t>(index)]) {
    engine::Log::Warning("MapVisuals: no label for point " + std::to_string(index));
    return;
  }
  Markers[static_cast<size_t>(index)]->EnableSquare();
}

void MapVisuals::StartGame() {
  GameModel::GameStarted = true;
  ShowingMap = false;
  engine::LoadScene(FLIGHT_SCENE);
}
