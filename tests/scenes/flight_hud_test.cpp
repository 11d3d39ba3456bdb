// The flight screen's interface built over the level components it wires, loaded headless and
// played through its buttons the way a player (or the self-playing pilot) does.
#include "scenes/flight_hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "airplane/airplane_touch_control.h"
#include "airplane/controls_prefs.h"
#include "engine/components/bloom_effect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/services/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "level/game_progress_tracker.h"
#include "level/level_fail_controller.h"
#include "level/pause_controller.h"
#include "population/notification_ui.h"
#include "population/pickup_sphere.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"

namespace {

using namespace engine;

// The pause panel's restart loads the flight scene by this name.
constexpr const char* kScene = "Gameplay1";

class FlightHudTest : public test::EngineTest {
 protected:
  void SetUp() override {
    SettingsStore::SetCurrent(&store);
    VirtualInput::Reset();
    input = &engine.AddSystem(std::make_unique<InputSystem>(
        InputSystem::Options{.openDevices = false, .desktopBindings = false}));
    engine.AddSystem(std::make_unique<UiSystem>());
    input->SetScreenSize({1280, 720});
    engine.RegisterScene(kScene, [this](Scene& scene) { Build(scene); });
    ASSERT_TRUE(engine.LoadSceneNow(kScene));
  }
  void TearDown() override {
    EngineTest::TearDown();
    VirtualInput::Reset();
    Time::SetTimeScale(1.0f);
    Time::SetFixedStep(0.02f);
    SettingsStore::SetCurrent(nullptr);
  }

  // The level components of the flight scene that the interface wires, then the interface.
  void Build(Scene& scene) {
    ++loads;
    GameModel::InitGame();
    scene.CreateObject("Camera").AddComponent<BloomEffect>();
    SceneObject& level = scene.CreateObject("Level");
    level.AddComponent<FuelController>();
    level.AddComponent<LevelFailController>();
    level.AddComponent<RevivePermissionProvider>().bypassAdsProvider = true;
    level.AddComponent<GameProgressTracker>();
    level.AddComponent<PauseController>().SetEnabled(false);
    BuildFlightHud(scene, FlightHudRefs{});
  }

  template <class T = SceneObject>
  static T* Find(const std::string& name) {
    for (const auto& object : CurrentScene().objects()) {
      if (object->name() != name) continue;
      if constexpr (std::is_same_v<T, SceneObject>) {
        return object.get();
      } else {
        return object->GetComponent<T>();
      }
    }
    return nullptr;
  }
  static int CountNamed(const std::string& name) {
    int count = 0;
    for (const auto& object : CurrentScene().objects()) count += object->name() == name ? 1 : 0;
    return count;
  }
  static bool Shown(const std::string& name) {
    const SceneObject* object = Find(name);
    return object != nullptr && object->activeInHierarchy();
  }
  // Presses the button as the self-playing pilot does: only an active, interactable one.
  static bool Press(const std::string& name) {
    Button* button = Find<Button>(name);
    if (button == nullptr || !button->isActiveAndEnabled() || !button->IsInteractable())
      return false;
    button->Press();
    return true;
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  void PlayAndTakeOff() {
    Seconds(6);
    ASSERT_TRUE(Press(flight_hud::kPlayButton));
    FindFirst<PauseController>(true)->SetEnabled(true);  // the start sequence's first step
    Frames(2);
  }

  SettingsStore store{":memory:"};
  InputSystem* input = nullptr;
  int loads = 0;
};

// What the game and the self-playing pilot look up by name is there once, and the level
// components hold the interface's parts.
TEST_F(FlightHudTest, NamedPartsExistOnceAndTheLevelComponentsHoldThem) {
  for (const char* name :
       {"MainMenu", "PlayButton", "ReviveButton", "PickupCount0", "PickupCount1", "PickupCount2"})
    EXPECT_EQ(CountNamed(name), 1) << name;
  for (const char* name : {"AcceptButton", "ContinueButton"})
    EXPECT_EQ(CountNamed(name), 0) << name;

  const auto* pause = FindFirst<PauseController>(true);
  EXPECT_EQ(pause->pausePanelObject.get(), Find(flight_hud::kPausePanel));
  const auto* fail = FindFirst<LevelFailController>();
  EXPECT_EQ(fail->levelFailMenu.get(), Find<CanvasGroup>(flight_hud::kFailMenu));
  // The tracker's quota text is not the player's counter.
  const auto* tracker = FindFirst<GameProgressTracker>();
  EXPECT_EQ(tracker->pickupsTotalText.get(), nullptr);

  // Nothing of the flight or the dialogs shows behind the start menu; the joystick is the touch
  // interface, and the tilt one is off.
  Frames(2);
  EXPECT_EQ(NotificationUI::Instance.get(), Find<NotificationUI>(flight_hud::kNotificationWindow));
  EXPECT_TRUE(Shown(flight_hud::kMainMenu));
  for (const char* name :
       {flight_hud::kPausePanel, flight_hud::kFailMenu, flight_hud::kTiltControls,
        flight_hud::kCalibrationPopup, flight_hud::kLevelCompleteBanner})
    EXPECT_FALSE(Shown(name)) << name;
  EXPECT_TRUE(Shown(flight_hud::kTouchControls));
  EXPECT_TRUE(VirtualInput::AxisExists("Roll"));
  EXPECT_TRUE(VirtualInput::AxisExists("Pitch"));
  EXPECT_FLOAT_EQ(Find<CanvasGroup>(flight_hud::kFuelGauge)->alpha(), 0.0f)
      << "hidden until take-off";
}

// The start menu brings Play in after the logo; Play raises the play event, the menu fades its
// buttons out, and the in-flight controls (pause) come in and work.
TEST_F(FlightHudTest, PlayOpensTheFlightAndPauseStopsAndResumesIt) {
  Seconds(1);
  EXPECT_FALSE(Press(flight_hud::kPlayButton)) << "not yet faded in";
  EXPECT_FALSE(Press(flight_hud::kPauseButton)) << "no pausing behind the start menu";

  PlayAndTakeOff();
  EXPECT_FALSE(Find<CanvasGroup>(flight_hud::kPlayButton)->interactable) << "fading out";
  Seconds(1);
  EXPECT_GT(Find<CanvasGroup>("FlightInfo")->alpha(), 0.9f);

  ASSERT_TRUE(Press(flight_hud::kPauseButton));
  EXPECT_TRUE(Shown(flight_hud::kPausePanel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Frames(2);
  ASSERT_TRUE(Press(flight_hud::kResumeButton));
  EXPECT_FALSE(Shown(flight_hud::kPausePanel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  ASSERT_TRUE(Press(flight_hud::kPauseButton));
  ASSERT_TRUE(Press(flight_hud::kPauseRestartButton));
  Frames(1);
  EXPECT_EQ(loads, 2) << "the pause panel's restart loads the flight scene afresh";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FlightHudTest, PausePanelsMainMenuGoesBackToTheMenuAtNormalSpeedWithTheProgressKept) {
  int menuLoads = 0;
  engine.RegisterScene(PauseController::MENU_SCENE, [&](Scene&) { ++menuLoads; });
  store.SetInt("LEVEL", 3);
  PlayAndTakeOff();
  ASSERT_TRUE(Press(flight_hud::kPauseButton));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(Press(flight_hud::kPauseMainMenuButton));
  Frames(1);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(store.GetInt("LEVEL", 0), 3) << "the level being flown is not lost nor counted";
}

// Running dry brings the failure menu up over a stopped game; revive hides it and lets time run;
// restart reloads the level.
TEST_F(FlightHudTest, FailureMenuOffersReviveAndRestart) {
  PlayAndTakeOff();
  FuelController::OnFuelEmptyEvent.Raise();
  Seconds(0.5f);
  EXPECT_FALSE(Shown(flight_hud::kFailMenu)) << "the grace second";
  Seconds(3);
  ASSERT_TRUE(Shown(flight_hud::kFailMenu));
  EXPECT_FLOAT_EQ(Find<CanvasGroup>(flight_hud::kFailMenu)->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Press(flight_hud::kPauseButton);
  EXPECT_FALSE(Shown(flight_hud::kPausePanel)) << "no pause over the failure menu";

  ASSERT_TRUE(Press(flight_hud::kReviveButton));
  Frames(1);
  EXPECT_FALSE(Shown(flight_hud::kFailMenu));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(FindFirst<FuelController>()->fuelAmount(), 0.5f);

  FuelController::OnFuelEmptyEvent.Raise();
  Seconds(4);
  ASSERT_TRUE(Press(flight_hud::kRestartButton));
  Frames(1);
  EXPECT_EQ(loads, 2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown(flight_hud::kMainMenu));
}

// A collected pickup shows its picture in the badge, which fades; a modal message freezes the
// game until its OK, and only then shows its OK.
TEST_F(FlightHudTest, NotificationShowsPicturesAndModalMessages) {
  PlayAndTakeOff();
  NotificationUI* notification = NotificationUI::Instance.get();
  ASSERT_NE(notification, nullptr);
  notification->ShowNotificationCollected(2);
  Frames(1);
  EXPECT_TRUE(Shown(flight_hud::kNotificationWindow));
  EXPECT_EQ(Find<Image>("NotificationPicture")->sprite, notification->sprites[2]);
  EXPECT_FALSE(Shown(flight_hud::kNotificationOkButton)) << "a picture has nothing to confirm";
  Seconds(2.5f);
  EXPECT_FLOAT_EQ(Find<CanvasGroup>("NotificationBadge")->alpha(), 0.0f);

  notification->ShowNotification("Storm ahead");
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(Press(flight_hud::kNotificationOkButton));
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown(flight_hud::kNotificationWindow));

  notification->ShowNotificationFuel();
  Frames(1);
  EXPECT_FALSE(Shown(flight_hud::kNotificationOkButton)) << "the read message does not come back";
}

// The counter shows every needed kind's quota and follows the collected pickups, and meeting
// the last quota brings the banner.
TEST_F(FlightHudTest, CounterCountsAndTheLastQuotaBringsTheBanner) {
  PlayAndTakeOff();
  GameModel::NeededPickups = {2, 1, 0};
  GameModel::CurrentPickups = {0, 0, 0};
  Frames(1);
  EXPECT_EQ(Find<Text>("PickupCount0")->text, "0 / 2");
  EXPECT_EQ(Find<Text>("PickupCount1")->text, "0 / 1");
  EXPECT_TRUE(Shown("PickupEntry1"));
  EXPECT_FALSE(Shown("PickupEntry2")) << "a kind the level does not need";
  PickupSphere::OnCollectEvent.Raise(0);
  PickupSphere::OnCollectEvent.Raise(1);
  Frames(1);
  EXPECT_EQ(Find<Text>("PickupCount0")->text, "1 / 2");
  EXPECT_EQ(Find<Text>("PickupCount1")->text, "1 / 1");
  EXPECT_FALSE(Shown(flight_hud::kLevelCompleteBanner));
  PickupSphere::OnCollectEvent.Raise(0);
  Frames(2);
  EXPECT_TRUE(Shown(flight_hud::kLevelCompleteBanner));
  EXPECT_FALSE(Find<CanvasGroup>("FlightInfo")->interactable) << "no pausing the closing sequence";
}

// The joystick appears under a press anywhere on the open screen and steers "Roll" and "Pitch".
TEST_F(FlightHudTest, PressAndDragOnTheScreenSteers) {
  PlayAndTakeOff();
  input->InjectTouchDown(0, {900, 300});
  Frames(1);
  const auto* stick = Find<AirplaneTouchControl>("JoystickArea");
  ASSERT_TRUE(stick->dragging());
  EXPECT_TRUE(Find<Image>("JoystickBase")->enabled());
  input->InjectTouchMove(0, {1000, 400});
  Frames(1);
  EXPECT_GT(VirtualInput::GetAxis("Roll"), 0.5f);
  EXPECT_LT(VirtualInput::GetAxis("Pitch"), -0.5f) << "finger above the centre: nose up";
  input->InjectTouchUp(0, {1000, 400});
  Frames(1);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);
}

// The controls panel offers the settings screen's steering choices; tilt only on a device that
// can tilt. Choosing tilt steering swaps the joystick for the tilt interface.
TEST_F(FlightHudTest, ControlsPanelSwitchesToTiltAndBack) {
  Seconds(6);
  ASSERT_TRUE(Press(flight_hud::kControlsButton));
  EXPECT_EQ(Find<Toggle>("TiltToggle"), nullptr) << "no accelerometer, no tilt choice";
  EXPECT_NE(Find<Toggle>("FlightClassicControlsToggle"), nullptr);
  EXPECT_NE(Find<Toggle>("FlightInversePitchToggle"), nullptr);
  ASSERT_TRUE(Press("ControlsCloseButton"));

  input->InjectAcceleration({0.0f, 0.0f, -1.0f});  // a phone
  Frame();
  ASSERT_TRUE(engine.LoadSceneNow(kScene));
  Seconds(6);
  ASSERT_TRUE(Press(flight_hud::kControlsButton));
  ASSERT_TRUE(Shown("ControlsPanel"));
  auto* tilt = Find<Toggle>("TiltToggle");
  ASSERT_NE(tilt, nullptr);
  tilt->SetIsOn(true);
  Frames(1);
  EXPECT_TRUE(Shown(flight_hud::kTiltControls));
  EXPECT_FALSE(Shown(flight_hud::kTouchControls));
  EXPECT_TRUE(VirtualInput::AxisExists("Roll")) << "now fed by the tilt";
  tilt->SetIsOn(false);
  Frames(1);
  EXPECT_FALSE(Shown(flight_hud::kTiltControls));
  EXPECT_TRUE(Shown(flight_hud::kTouchControls));
  ASSERT_TRUE(Press("ControlsCloseButton"));
  EXPECT_FALSE(Shown("ControlsPanel"));
}

// The same interface drawn offscreen over a plain sky, looked at as a person would: the start card
// (once its logo comes in) with its orange Play in the left half and nothing of the flight around
// it; after Play the card fades out and the counter's white card sits at the top.
class FlightHudPictureTest : public FlightHudTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;  // half the 1280 x 720 reference

  static void SetUpTestSuite() { window.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window.Close(); }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no GL context";
    RenderSettings::ResetToDefaults();
    FlightHudTest::SetUp();
    input->SetScreenSize({kWidth, kHeight});
    renderer = &engine.AddSystem(
        std::make_unique<RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
    SceneObject& cameraObject = Create("Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = kSky;
  }
  void TearDown() override {
    FlightHudTest::TearDown();
    RenderSettings::ResetToDefaults();
  }
  // Whole seconds of game and real time in large steps: drawing is the slow part.
  test::Picture ShotAfter(int seconds) {
    Frames(seconds * 3, 1.0 / 3.0);
    return {kWidth, kHeight, renderer->ReadFrame()};
  }
  static bool IsSky(const vec3& c) {
    return glm::distance(c, vec3(kSky.r, kSky.g, kSky.b)) < 0.05f;
  }

  static constexpr Color kSky{0.30f, 0.55f, 0.85f, 1};
  static inline test::OffscreenWindow window;
  RenderSystem* renderer = nullptr;
};

TEST_F(FlightHudPictureTest, StartCardThenTheFlightCounter) {
  // The card comes in with its logo, three seconds after the start.
  EXPECT_TRUE(IsSky(ShotAfter(1).Mean(60, 142, 260, 160)));
  const test::Picture menu = ShotAfter(8);
  // The card: white between the level line and Play, in the left half.
  const vec3 card = menu.Mean(60, 142, 260, 160);
  EXPECT_GT(test::Picture::Luma(card), 0.9f) << "card " << card.x << " " << card.y << " " << card.z;
  // Play: the warm accent, left of its label.
  const vec3 play = menu.Mean(48, 172, 90, 196);
  EXPECT_GT(play.x, 0.8f);
  EXPECT_GT(play.y, 0.4f);
  EXPECT_LT(play.z, 0.35f);
  // Nothing else yet: the right half and the top centre show the sky.
  EXPECT_TRUE(IsSky(menu.Mean(400, 150, 600, 300)));
  EXPECT_TRUE(IsSky(menu.Mean(260, 14, 380, 50))) << "no counter behind the start menu";
  EXPECT_TRUE(IsSky(menu.Mean(580, 16, 620, 60))) << "no fuel gauge before take-off";

  ASSERT_TRUE(Press(flight_hud::kPlayButton));
  const test::Picture flight = ShotAfter(5);
  EXPECT_TRUE(IsSky(flight.Mean(48, 172, 90, 196))) << "the card and Play have faded out";
  EXPECT_GT(test::Picture::Luma(flight.Mean(300, 48, 370, 51)), 0.9f) << "the counter's card";
}

}  // namespace
