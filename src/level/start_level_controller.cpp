/*
 * Sets the scene up on first activation, then starts play either from the play event or directly.
 * From there two things run side by side: the coroutine steps through the timed events, and
 * OnFrame eases the camera. They meet in the tween fields, which the coroutine fills and OnFrame
 * reads until it clears the flag. With the normal waits the menu goes at 3 s, the controls come at
 * 5 s and the pickups grow at 7 s, while the camera is still easing until nearly 10 s.
 */
#include "level/start_level_controller.h"

#include "airplane/airplane_user_control.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "flight_events/ui_events_publisher.h"
#include "game_state/game_model.h"
#include "level/pause_controller.h"
#include "population/pickup_sphere.h"
#include "ui/menu_fade_in_controller.h"

using namespace engine;

namespace {
// The camera tween runs at this many units of progress per second: about 6.7 s in all.
constexpr float TWEEN_RATE = 0.14f;
}  // namespace

void StartLevelController::OnFirstActivated() {
  GameModel::InitGame();

  // The spawned object is given the name searched for here, so a later lookup finds it and no
  // second one is spawned beside it.
  if (FindObject(MUSIC) == nullptr) {
    if (SceneObject* music = Spawn(musicPrefab, vec3(0.0f), quat(1.0f, 0.0f, 0.0f, 0.0f))) {
      music->SetName(MUSIC);
    }
  }

  _autoCam = FindFirst<FollowCameraRig>();
  _pivot = FindObject(PIVOT);

  auto* userControl = FindFirst<AirplaneUserControl>();
  if (userControl == nullptr) {
    Log::Error(
        "AERIVO StartLevelSequence: an AeroplaneUserControlcomponent is missing in the scene");
    return;
  }
  _airplane = &userControl->sceneObject();

  FollowCameraRig* rig = _autoCam.get();
  if (rig == nullptr) {
    Log::Warning("Can't find AutoCam component in the scene.");
    SetEnabled(false);
    return;
  }
  // The camera must not swing after the airplane while the menu is shown.
  _turnSpeed = rig->turnSpeed;
  rig->turnSpeed = 0.0f;

  if (!playOnStart) {
    UIEventsPublisher::OnPlayEvent.Add<&StartLevelController::StartLevel>(this);
    _subscribed = true;
    return;
  }
  // The controller has not subscribed on this path, so publishing Play tells the other listeners
  // without starting the sequence a second time.
  StartLevel();
  if (auto* publisher = FindFirst<UIEventsPublisher>()) publisher->PublishPlay();
}

// The play handler stays subscribed for the life of the scene; it goes with the controller.
void StartLevelController::OnDestroyed() {
  if (_subscribed) UIEventsPublisher::OnPlayEvent.Remove<&StartLevelController::StartLevel>(this);
  _subscribed = false;
}

void StartLevelController::StartLevel() {
  // A scene being unloaded (a restart in the same frame as Play) starts nothing.
  if (sceneObject().destroyPending()) return;
  StartSequence(StartLevelCoroutine());
}

Sequence StartLevelController::StartLevelCoroutine() {
  SetLevelStarted();
  if (auto* pause = FindFirst<PauseController>()) pause->SetEnabled(true);
  co_await WaitSeconds(StepWait(3.0f));

  if (auto* menuFade = FindFirst<MenuFadeInController>()) {
    if (SceneObject* menu = menuFade->mainMenu.get()) menu->SetActive(false);
  }
  // OnFrame acts as soon as the flag is set, so the start position and start time must be in place
  // before the coroutine next yields.
  if (SceneObject* pivot = _pivot.get()) _initPivotPos = pivot->transform().localPosition();
  _isTweeningIn = true;
  _tweenInStartTime = Time::gameTime();
  if (FollowCameraRig* rig = _autoCam.get()) rig->SetEnabled(true);
  co_await WaitSeconds(StepWait(2.0f));

  // References are read again after a wait, since the objects may have gone in the meantime.
  SceneObject* airplane = _airplane.get();
  auto* userControl = airplane != nullptr ? airplane->GetComponent<AirplaneUserControl>() : nullptr;
  if (userControl == nullptr) {
    Log::Error("Can't find AirplaneUserControl component on the airplane.");
    // Ends the sequence before the pickups are allowed to grow; the camera move still finishes, as
    // OnFrame drives it.
    co_return;
  }
  userControl->SetEnabled(true);
  co_await WaitSeconds(StepWait(2.0f));

  // A static flag, so this one write applies to all pickup spheres.
  if (enablePickupGrowingOnStart) PickupSphere::growingEnabled = true;
}

void StartLevelController::OnFrame() {
  if (!_isTweeningIn) return;
  const float t = (Time::gameTime() - _tweenInStartTime) * TWEEN_RATE;
  const float p = SmoothStep(0.0f, 1.0f, t);
  _tweenInProgress = p;
  FollowCameraRig* rig = _autoCam.get();
  SceneObject* pivot = _pivot.get();
  if (rig != nullptr) rig->turnSpeed = p * _turnSpeed;
  if (pivot != nullptr) {
    pivot->transform().SetLocalPosition(Lerp(_initPivotPos, cameraPivotFinalPosition, p));
  }
  // The curve flattens towards 1, so the move is cut at 0.99, reached at t of about 0.94 (0.94 /
  // 0.14 = 6.7 s), and the exact final values are written to remove the remainder.
  if (p > 0.99f) {
    _isTweeningIn = false;
    if (rig != nullptr) rig->turnSpeed = _turnSpeed;
    if (pivot != nullptr) pivot->transform().SetLocalPosition(cameraPivotFinalPosition);
  }
}
