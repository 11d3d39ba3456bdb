/*
 * Follows the start of a level from the waiting state to the finished camera move, and the cases
 * in which it cannot start. Build puts the scene together from withRig, withAirplane and its
 * playOnStart argument, so a test sets the two flags before calling it. Play then comes from the
 * static event or from the controller itself, and the tests step frames at 60 a second to look at
 * the menu, pilot input, pickups and camera around each step.
 */
#include "level/start_level_controller.h"

#include <gtest/gtest.h>

#include "airplane/airplane_user_control.h"
#include "engine/components/follow_camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "flight_events/ui_events_publisher.h"
#include "level/pause_controller.h"
#include "population/pickup_sphere.h"
#include "support/engine_fixture.h"
#include "ui/menu_fade_in_controller.h"

namespace {

using namespace engine;

// Hears the play event and notes what the start sequence had done by then.
class PlayListener : public Component {
 public:
  engine::Ref<StartLevelController> controller;
  int plays = 0;
  bool levelStartedWhenHeard = false;
  void HandlePlay() {
    ++plays;
    // The controller may be gone already (a test destroys it and presses Play after).
    levelStartedWhenHeard = controller && controller->levelStarted();
  }

 protected:
  void OnEnabled() override { UIEventsPublisher::OnPlayEvent.Add<&PlayListener::HandlePlay>(this); }
  void OnDisabled() override {
    UIEventsPublisher::OnPlayEvent.Remove<&PlayListener::HandlePlay>(this);
  }
};

// The flight scene's start: the rig with its pivot, the airplane with its (disabled) pilot
// input, the disabled pause controller, the start menu, the play publisher and the controller.
class StartLevelControllerTest : public test::EngineTest {
 protected:
  static constexpr float TURN_SPEED = 1.5f;

  // growingEnabled is static, so it is reset before the test and again afterwards; otherwise it
  // would carry over into other tests.
  void SetUp() override { PickupSphere::growingEnabled = false; }
  void TearDown() override {
    EngineTest::TearDown();
    PickupSphere::growingEnabled = false;
  }

  void Build(bool playOnStart) {
    Scene& scene = engine.scene();
    Scene::ConstructionScope scope(scene);
    SceneObject& rigObject = scene.CreateObject("Rig");
    rig = &rigObject.AddComponent<FollowCameraRig>();
    rig->turnSpeed = TURN_SPEED;
    // The rig still exists but is inactive, which is enough for the controller not to find it.
    if (withRig == false) rigObject.SetActive(false);
    pivot = &scene.CreateObject("Pivot", &rigObject.transform());
    pivot->transform().SetLocalPosition({0.0f, 3.0f, -5.0f});
    if (withAirplane) {
      SceneObject& airplane = scene.CreateObject("Airplane");
      airplane.SetTag("Player");
      userControl = &airplane.AddComponent<AirplaneUserControl>();
      userControl->SetEnabled(false);
    }
    pause = &scene.CreateObject("Pause").AddComponent<PauseController>();
    pause->SetEnabled(false);
    menu = &scene.CreateObject("MainMenu");
    auto& menuFade = scene.CreateObject("MenuFade").AddComponent<MenuFadeInController>();
    menuFade.mainMenu = menu;
    publisher = &scene.CreateObject("UIEvents").AddComponent<UIEventsPublisher>();
    controller = &scene.CreateObject("StartLevel").AddComponent<StartLevelController>();
    controller->playOnStart = playOnStart;
    // The factory names its object "MusicPrefab", while the tests look for "Music", so a spawned
    // object has to end up under that second name.
    controller->musicPrefab = {
        "MusicPrefab", [](Scene& s) -> SceneObject& { return s.CreateObject("MusicPrefab"); }};
    listener = &scene.CreateObject("Listener").AddComponent<PlayListener>();
    listener->controller = controller;
  }

  // Adding 0.5 before the cast rounds to the nearest frame: 2.9 s gives 174 frames even if the
  // product falls just short of 174.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  static void PressPlay() { UIEventsPublisher::OnPlayEvent.Raise(); }
  // Both are compared exactly, so an ease that only approaches its targets does not count as done.
  bool TweenDone() const {
    return rig->turnSpeed == TURN_SPEED &&
           pivot->transform().localPosition() == controller->cameraPivotFinalPosition;
  }

  bool withRig = true;
  bool withAirplane = true;
  FollowCameraRig* rig = nullptr;
  SceneObject* pivot = nullptr;
  AirplaneUserControl* userControl = nullptr;
  PauseController* pause = nullptr;
  SceneObject* menu = nullptr;
  UIEventsPublisher* publisher = nullptr;
  StartLevelController* controller = nullptr;
  PlayListener* listener = nullptr;
};

TEST_F(StartLevelControllerTest, NothingMovesUntilPlayThenTheSequenceRunsStepByStep) {
  Build(false);
  Seconds(10.0f);
  EXPECT_FALSE(controller->levelStarted());
  EXPECT_EQ(rig->turnSpeed, 0.0f);
  EXPECT_FALSE(userControl->enabled());
  EXPECT_FALSE(pause->enabled());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(pivot->transform().localPosition(), vec3(0.0f, 3.0f, -5.0f));
  ASSERT_NE(FindObject("Music"), nullptr);  // the music object was missing: spawned

  PressPlay();
  EXPECT_TRUE(controller->levelStarted());
  EXPECT_TRUE(pause->enabled());
  // The checks bracket each step, counted from Play: the menu goes between 2.9 and 3.1 s, pilot
  // input comes on between 4.9 and 5.1 s, and pickups start growing between 5.1 and 7.1 s.
  Seconds(2.9f);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(rig->turnSpeed, 0.0f);
  Seconds(0.2f);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(controller->isTweeningIn());
  Seconds(1.8f);
  EXPECT_FALSE(userControl->enabled());
  Seconds(0.2f);
  EXPECT_TRUE(userControl->enabled());
  EXPECT_FALSE(PickupSphere::growingEnabled);
  Seconds(2.0f);
  EXPECT_TRUE(PickupSphere::growingEnabled);

  // The camera eases in over about 6.7 s from the end of the first wait.
  Seconds(6.7f - 4.2f - 0.1f);
  // This is 7.1 + 2.4 = 9.5 s after Play, so about 6.5 s into the camera move; the next wait takes
  // it to 6.8 s.
  EXPECT_FALSE(TweenDone());
  EXPECT_GT(rig->turnSpeed, 0.9f * TURN_SPEED);
  Seconds(0.3f);
  EXPECT_TRUE(TweenDone());
  EXPECT_FALSE(controller->isTweeningIn());
}

TEST_F(StartLevelControllerTest, PlayOnStartRunsTheStepsOnSuccessiveFramesAndRaisesPlay) {
  Build(true);
  Frame();
  EXPECT_TRUE(controller->levelStarted());
  EXPECT_EQ(listener->plays, 1);
  EXPECT_TRUE(listener->levelStartedWhenHeard);  // play is raised right after the first step
  EXPECT_TRUE(pause->enabled());
  // What takes up to seven seconds after a press of Play is done here within four frames in all.
  Frames(3);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(userControl->enabled());
  EXPECT_TRUE(PickupSphere::growingEnabled);

  // The camera still takes its time.
  int frames = 0;
  // The limit is 20 s; the expected 6.7 s is 402 frames, give or take 12.
  while (!TweenDone() && frames < 1200) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 6.7f, 0.2f);
  EXPECT_EQ(listener->plays, 1);
}

TEST_F(StartLevelControllerTest, AnExistingMusicObjectIsKept) {
  SceneObject& music = Create("Music");
  Build(false);
  Frame();
  EXPECT_EQ(FindObject("Music"), &music);
  EXPECT_EQ(FindObject("MusicPrefab"), nullptr);
}

TEST_F(StartLevelControllerTest, WithoutPilotInputTheLevelNeverStarts) {
  withAirplane = false;
  LogCapture log;
  Build(false);
  Frame();
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "AERIVO StartLevelSequence: an AeroplaneUserControlcomponent is missing in the scene"));
  // The rig keeps its own speed here, and is not held at 0 as it is while a level waits for Play.
  EXPECT_EQ(rig->turnSpeed, TURN_SPEED);
  PressPlay();
  EXPECT_FALSE(controller->levelStarted());
}

TEST_F(StartLevelControllerTest, WithoutACameraRigTheControllerSwitchesItselfOff) {
  withRig = false;
  LogCapture log;
  Build(false);
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't find AutoCam component in the scene."));
  EXPECT_FALSE(controller->enabled());
  PressPlay();
  EXPECT_FALSE(controller->levelStarted());
}

TEST_F(StartLevelControllerTest, PilotInputGoneFromTheAirplaneEndsTheSequence) {
  Build(false);
  Frame();
  PressPlay();
  // Only the component goes, the airplane stays. This comes before the step at about 5 s that
  // switches pilot input on, and the 8 s below run past the point where pickups would start to
  // grow.
  Destroy(*userControl);
  LogCapture log;
  Seconds(8.0f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Can't find AirplaneUserControl component on the airplane."));
  EXPECT_FALSE(PickupSphere::growingEnabled);
}

TEST_F(StartLevelControllerTest, AControllerThatIsGoneNoLongerHearsPlay) {
  Build(false);
  Frame();
  // Counted after a frame, when the controller has subscribed. The listener stays subscribed, so
  // the count falls by one and not to zero.
  const size_t subscribers = UIEventsPublisher::OnPlayEvent.Count();
  Destroy(controller->sceneObject());
  Frame();
  EXPECT_EQ(UIEventsPublisher::OnPlayEvent.Count(), subscribers - 1);
  PressPlay();  // nothing left to start
  EXPECT_FALSE(pause->enabled());
}

}  // namespace
