#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "map/marker.h"

// The world map between two flights. It labels every map point with its town's name, marks where
// the pilot is, chooses start points and destinations, and glides the camera first to the
// pilot's point and then to the destination, after which it loads the flight scene "Gameplay1".
//
// The camera move: the pivot heads for the target point at 2 units per second while the camera
// zooms (in its parent's space) toward a goal position at the same rate; once the pivot has spent
// more than 2 s of game time within 1 unit of the target, the next move (or the flight) starts.
//
// The map intro (MapIntroUI) decides the journey and calls Init, SetBikePositionVisuals and
// StartActionMoveToCurrent; the map view's own start does the same with whatever is stored.
class MapVisuals : public engine::Component {
 public:
  static constexpr const char* FLIGHT_SCENE = "Gameplay1";
  // Speed of the camera moves, units per second.
  static constexpr float MOVE_SPEED = 2.0f;
  // How close the pivot must be to its target for the wait to count, and how long it waits.
  static constexpr float ARRIVAL_DISTANCE = 1.0f;
  static constexpr float ARRIVAL_WAIT = 2.0f;
  // With the map skipped, the flight scene is loaded this long after the map scene starts.
  static constexpr float SKIP_MAP_DELAY = 0.11f;

  // The map is on screen (nothing else in the game reads it).
  static inline bool ShowingMap = false;
  static inline engine::Ref<MapVisuals> Instance;

  // The map points in index order: point i is town DestinationNames[i]. At most 138. Their own
  // objects are placeholders, hidden once the labels exist.
  std::vector<engine::Ref<engine::Transform>> points;
  // The label of every point, entry i for point i; built by Init.
  std::vector<engine::Ref<Marker>> Markers;
  engine::Template markerPrefab;
  engine::Ref<engine::SceneObject> mapPositionVisuals;
  engine::Ref<engine::Transform> cameraPivot;
  engine::Ref<engine::Transform> mapCameraTransform;
  engine::Ref<engine::Transform> cameraZoomInPos;
  engine::Ref<engine::Transform> cameraZoomInPos2;
  engine::Ref<engine::Transform> circleArrow;
  // Spin of the pivot in degrees per second about its own axes; kept at zero.
  engine::vec3 cameraRotateVector{0.0f};
  // Placed by the scene but unused (the start draws once over the number of mapCameras).
  engine::Ref<engine::Transform> cameraZoomOutPos;
  engine::Ref<engine::SceneObject> allMapCameras;
  engine::Ref<engine::SceneObject> cameraGame;
  std::vector<engine::Ref<engine::SceneObject>> mapCameras;
  engine::Ref<engine::SceneObject> bgHills;

  // Labels every point (replacing the labels of an earlier call) and hides the placeholders.
  void Init();
  // A random point index in [0, number of points).
  int GetNewStartPoint();
  // The next destination near GameModel::CurrentPoint (east or west at random; see the .cpp).
  int GetNewDestinationPoint();
  void SetBikePositionVisuals();
  // Starts the move to the pilot's point; no move while GameModel::CurrentPoint is not a point.
  void StartActionMoveToCurrent();
  void EnablePointBG(int index);
  void StartGame();
  // The player skips the glide: the camera is put where the second move ends (the arrow laid and
  // the destination's square green, as the move would), and after SKIP_HOLD seconds the flight
  // starts as it would have; a skip during that hold starts it at once. Nothing is stored here:
  // the journey was stored by the intro before the glide began. Does nothing before a move has
  // started (the map skipped, or no point chosen yet).
  void SkipToEnd();
  static constexpr float SKIP_HOLD = 1.0f;

  int pointCount() const { return static_cast<int>(points.size()); }
  float timer() const { return _timer; }
  bool movingToCurrent() const { return _action == &MapVisuals::ActionMoveToCurrent; }
  bool movingToDestination() const { return _action == &MapVisuals::ActionMoveToDestination; }

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  void ActionMoveToCurrent();
  void StartActionMoveToDestination();
  void ActionMoveToDestination();
  void MoveTowardsTarget(const engine::Ref<engine::Transform>& zoomGoal);
  void NewCameraXRotation();
  bool IsPoint(int index) const;
  engine::vec3 PointPosition(int index) const;

  void (MapVisuals::*_action)() = nullptr;
  engine::Ref<engine::Transform> _target;
  float _timer = 0.0f;
  bool _skipped = false;
};
