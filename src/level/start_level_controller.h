#pragma once

#include <string>

#include "engine/components/follow_camera_rig.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "flight_events/level_start_state.h"

// Starts every flight level. When first activated it prepares the game model for the stored
// level, so it must be the first component of the scene to be activated (before anything that
// reads the quotas or registers a pickup marker); it also makes sure the music object exists and
// freezes the follow camera behind the start menu. When play begins it runs the start sequence:
// the pause controller is switched on, the menu goes, the camera eases from its menu place to its
// flying place over about 6.7 s, the player gets the controls and the pickups grow.
class StartLevelController : public LevelStartState {
 public:
  // Name of the music object.
  static inline const std::string MUSIC = "Music";
  // Name of the camera pivot inside the rig.
  static constexpr const char* PIVOT = "Pivot";

  // Start at once, without waiting for Play; every wait of the start sequence is then 0 s.
  bool playOnStart = false;
  // Let the pickup spheres grow at the end of the start sequence.
  bool enablePickupGrowingOnStart = true;
  // Local position of the camera pivot in flight.
  engine::vec3 cameraPivotFinalPosition{0.0f, 10.0f, -15.0f};
  // Template of the music object, spawned when the scene has none.
  engine::Template musicPrefab;

  bool isTweeningIn() const { return _isTweeningIn; }
  float tweenInProgress() const { return _tweenInProgress; }

  // The play event's handler: runs the start sequence while this controller's object exists.
  virtual void StartLevel();

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  engine::Sequence StartLevelCoroutine();
  float StepWait(float seconds) const { return playOnStart ? 0.0f : seconds; }

  bool _subscribed = false;
  engine::Ref<engine::SceneObject> _airplane;
  engine::Ref<engine::FollowCameraRig> _autoCam;
  float _turnSpeed = 0.0f;
  engine::Ref<engine::SceneObject> _pivot;
  engine::vec3 _initPivotPos{0.0f};
  bool _isTweeningIn = false;
  float _tweenInProgress = 0.0f;
  float _tweenInStartTime = 0.0f;
};
