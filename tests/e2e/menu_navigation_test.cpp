#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/game_systems.h"
#include "engine/services/ad_presenter.h"
#include "engine/services/game_services.h"
#include "engine/services/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "level/pause_controller.h"
#include "scenes/flight_hud.h"
#include "scenes/main_menu_scene.h"
#include "scenes/privacy_scene.h"
#include "scenes/scene_catalog.h"
#include "scenes/settings_screen.h"
#include "support/engine_fixture.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;

// What the player does, and the two ways of doing it: the keyboard alone, or the game controller
// alone. No pointer event is sent in either.
enum class Act { Up, Down, Left, Right, Submit, Back, Pause };
enum class Device { Keys, Pad };

// The whole game headless from a first start, on a store in memory, driven by one device.
class MenuNavigationTest : public test::EngineTest, public ::testing::WithParamInterface<Device> {
 protected:
  MenuNavigationTest() {
    engine::SettingsStore::SetCurrent(&store);
    RegisterScenes(engine);
    input = engine.GetSystem<engine::InputSystem>();
    ui = engine.GetSystem<engine::UiSystem>();
    if (GetParam() == Device::Pad) input->InjectGamepadConnected(true);
  }
  void TearDown() override {
    if (GetParam() == Device::Pad) input->InjectGamepadConnected(false);
    Frame();
    EngineTest::TearDown();
    engine::VirtualInput::Reset();
    engine::Time::SetTimeScale(1.0f);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  void Do(Act act) {
    if (GetParam() == Device::Keys) {
      static constexpr KeyCode kKeys[] = {KeyCode::Up,    KeyCode::Down,   KeyCode::Left,
                                          KeyCode::Right, KeyCode::Return, KeyCode::Escape,
                                          KeyCode::Escape};
      const KeyCode key = kKeys[static_cast<int>(act)];
      input->InjectKeyDown(key);
      Frame();
      input->InjectKeyUp(key);
    } else if (act == Act::Down && ++_downs % 2 == 0) {
      // Every other step down leans the left stick instead of pressing the D-pad.
      input->InjectGamepadAxis(engine::GamepadAxis::LeftY, 0.9f);
      Frame();
      input->InjectGamepadAxis(engine::GamepadAxis::LeftY, 0.0f);
    } else {
      static constexpr GamepadButton kButtons[] = {
          GamepadButton::DpadUp,    GamepadButton::DpadDown, GamepadButton::DpadLeft,
          GamepadButton::DpadRight, GamepadButton::A,        GamepadButton::B,
          GamepadButton::Start};
      const GamepadButton button = kButtons[static_cast<int>(act)];
      input->InjectGamepadButton(button, true);
      Frame();
      input->InjectGamepadButton(button, false);
    }
    Frames(2);
  }
  // Runs frames until `done` holds or `seconds` of real time have passed; true if it held.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  std::string Focused() const {
    const engine::Selectable* s = ui->focus().focused();
    return s == nullptr ? "(none)" : s->sceneObject().name();
  }
  // Waits until the focus has settled on `name` for a sixth of a second (panels fade in and out,
  // and a scene's first frame shows its buttons before their fades have hidden them).
  bool FocusOn(const std::string& name, double seconds = 3.0) {
    int settled = 0;
    return RunUntil([&] { return (settled = Focused() == name ? settled + 1 : 0) >= 10; }, seconds);
  }
  bool InScene(const std::string& name, double seconds) {
    return RunUntil([&] { return engine.activeSceneName() == name; }, seconds);
  }
  static bool Shown(const char* name) {
    const engine::SceneObject* object = engine::FindObject(name);
    return object != nullptr && object->activeInHierarchy();
  }

  engine::SettingsStore store{":memory:"};
  engine::GameSystems systems{engine, {}};
  // The offline ad services, so that a revive asks for a rewarded video on the house-ad screen.
  engine::GameServices services{engine, ::testing::TempDir(), false, &store};
  engine::InputSystem* input = nullptr;
  engine::UiSystem* ui = nullptr;
  int _downs = 0;
};

// From the first start through the policy, the menu, its settings and privacy screens, the map
// and the start card to a flight; then the pause card, its settings and back to the main menu.
TEST_P(MenuNavigationTest, FromTheFirstStartToAFlightAndBackToTheMenu) {
  ASSERT_TRUE(engine.LoadSceneNow(kPrivacySceneName));
  // The policy card: the box first; ticking it moves the focus on to Accept.
  ASSERT_TRUE(FocusOn(privacy_ui::kConsentToggle)) << Focused();
  Do(Act::Submit);
  ASSERT_TRUE(FocusOn(privacy_ui::kAcceptButton)) << Focused();
  EXPECT_TRUE(ui->focus().ringVisible());
  Do(Act::Submit);
  ASSERT_TRUE(InScene(kMainMenuSceneName, 10.0));
  EXPECT_EQ(store.GetInt("AGREED_START_POLICY", 0), 1);

  // The main menu starts on Play; down and left reach the settings button.
  ASSERT_TRUE(FocusOn(main_menu_ui::kPlayButton)) << Focused();
  Do(Act::Down);  // straight down, not to its neighbour that also lies below it
  EXPECT_EQ(Focused(), main_menu_ui::kPrivacyButton);
  Do(Act::Left);
  ASSERT_EQ(Focused(), main_menu_ui::kSettingsButton);
  Do(Act::Submit);

  // Settings: the music volume first; right turns it up and it is stored at once.
  ASSERT_TRUE(FocusOn(settings_ui::kMusicSlider)) << Focused();
  Do(Act::Right);
  EXPECT_EQ(store.GetInt("MUSIC_VOLUME", -1), 85);
  Do(Act::Down);
  EXPECT_EQ(Focused(), settings_ui::kEffectsSlider);
  Do(Act::Left);
  EXPECT_EQ(store.GetInt("EFFECTS_VOLUME", -1), 95);
  Do(Act::Back);
  // Back on the menu, on the button that opened the screen.
  ASSERT_TRUE(FocusOn(main_menu_ui::kSettingsButton)) << Focused();
  EXPECT_FALSE(Shown(main_menu_ui::kSettingsPanel));

  // The privacy screen opens and closes the same way.
  Do(Act::Right);
  ASSERT_EQ(Focused(), main_menu_ui::kPrivacyButton);
  Do(Act::Submit);
  ASSERT_TRUE(RunUntil([] { return Shown(privacy_ui::kPrivacyScreen); }, 2.0));
  ASSERT_TRUE(FocusOn(privacy_ui::kOptOutToggle)) << Focused();
  Do(Act::Back);
  ASSERT_TRUE(FocusOn(main_menu_ui::kPrivacyButton)) << Focused();
  EXPECT_FALSE(Shown(privacy_ui::kPrivacyScreen));

  Do(Act::Up);
  ASSERT_EQ(Focused(), main_menu_ui::kPlayButton);
  Do(Act::Submit);
  ASSERT_TRUE(InScene("Map", 5.0));
  // The map plays by itself and hands over to the flight.
  ASSERT_TRUE(InScene("Gameplay1", 60.0));

  // The start card: Play takes the focus once it has faded in; below it the controls panel
  // opens and closes.
  ASSERT_TRUE(FocusOn(flight_hud::kPlayButton, 10.0)) << Focused();
  Frames(60);  // the Controls button comes in half a second after Play
  Do(Act::Down);
  ASSERT_TRUE(FocusOn(flight_hud::kControlsButton)) << Focused();
  Do(Act::Submit);
  // The first steering choice (a desktop has no tilt choice).
  ASSERT_TRUE(FocusOn("FlightClassicControlsToggle")) << Focused();
  Do(Act::Back);
  ASSERT_TRUE(FocusOn(flight_hud::kControlsButton)) << Focused();
  EXPECT_FALSE(Shown("ControlsPanel"));
  Do(Act::Up);
  ASSERT_EQ(Focused(), flight_hud::kPlayButton);
  Do(Act::Submit);
  ASSERT_TRUE(RunUntil([] { return engine::FindFirst<PauseController>()->enabled(); }, 1.0));
  Frames(120);
  EXPECT_EQ(Focused(), "(none)") << "nothing of the flight screen takes the keys while flying";

  // Pause: Resume first; the pause card's settings open and come back to it.
  Do(Act::Pause);
  ASSERT_TRUE(Shown(flight_hud::kPausePanel));
  ASSERT_TRUE(FocusOn(flight_hud::kResumeButton)) << Focused();
  Do(Act::Down);
  ASSERT_EQ(Focused(), flight_hud::kPauseSettingsButton);
  Do(Act::Submit);
  const std::string pauseMusic = std::string("Pause") + settings_ui::kMusicSlider;
  ASSERT_TRUE(FocusOn(pauseMusic)) << Focused();
  Do(Act::Left);
  EXPECT_EQ(store.GetInt("MUSIC_VOLUME", -1), 80);
  Do(Act::Back);
  ASSERT_TRUE(FocusOn(flight_hud::kPauseSettingsButton)) << Focused();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused";
  ASSERT_TRUE(Shown(flight_hud::kPausePanel));

  // Down to the main menu button, and back to the menu.
  Do(Act::Down);
  Do(Act::Down);
  ASSERT_EQ(Focused(), flight_hud::kPauseMainMenuButton);
  Do(Act::Submit);
  ASSERT_TRUE(InScene(kMainMenuSceneName, 5.0));
  EXPECT_TRUE(FocusOn(main_menu_ui::kPlayButton)) << Focused();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The failure menu: revive first, which flies on; at the next dry tank, down to restart, which
// flies the level again. Then the house-ad screen of an interstitial, closed by the back input
// once it may be closed.
TEST_P(MenuNavigationTest, TheFailureMenuAndTheAdScreen) {
  // A returning player's start: the policy screen goes straight on (and sets up the ad screen).
  store.SetInt("AGREED_START_POLICY", 1);
  ASSERT_TRUE(engine.LoadSceneNow(kPrivacySceneName));
  ASSERT_TRUE(InScene(kMainMenuSceneName, 5.0));
  ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
  ASSERT_TRUE(FocusOn(flight_hud::kPlayButton, 10.0)) << Focused();
  Do(Act::Submit);
  ASSERT_TRUE(RunUntil([] { return engine::FindFirst<PauseController>()->enabled(); }, 1.0));
  auto* fuel = engine::FindFirst<FuelController>();
  ASSERT_NE(fuel, nullptr);
  fuel->consumptionRate = 100.0f;  // the tank runs dry at once
  fuel->HandleTakeOff();
  ASSERT_TRUE(RunUntil([] { return Shown(flight_hud::kFailMenu); }, 10.0));
  ASSERT_TRUE(FocusOn(flight_hud::kReviveButton, 5.0)) << Focused();
  Do(Act::Submit);
  ASSERT_TRUE(RunUntil([] { return !Shown(flight_hud::kFailMenu); }, 3.0));
  EXPECT_GT(fuel->fuelAmount(), 0.0f);

  ASSERT_TRUE(RunUntil([] { return Shown(flight_hud::kFailMenu); }, 10.0));
  ASSERT_TRUE(FocusOn(flight_hud::kReviveButton, 5.0)) << Focused();
  Do(Act::Down);
  ASSERT_EQ(Focused(), flight_hud::kRestartButton);
  Do(Act::Submit);
  ASSERT_TRUE(FocusOn(flight_hud::kPlayButton, 15.0)) << Focused();
  EXPECT_FALSE(Shown(flight_hud::kFailMenu));

  engine::AdPresenter* presenter = engine::AdPresenter::Current();
  ASSERT_NE(presenter, nullptr);
  std::optional<engine::AdPresenter::Outcome> outcome;
  presenter->Present({engine::AdPresenter::Kind::Interstitial, "Nimbo"},
                     [&](engine::AdPresenter::Outcome o) { outcome = o; });
  ASSERT_TRUE(FocusOn("Close")) << Focused();
  Do(Act::Back);  // too early: it stays
  EXPECT_TRUE(Shown("HouseAdPanel"));
  Frames(90);
  Do(Act::Back);
  EXPECT_FALSE(Shown("HouseAdPanel"));
  EXPECT_EQ(outcome, engine::AdPresenter::Outcome::Completed);
  EXPECT_TRUE(FocusOn(flight_hud::kPlayButton)) << "the focus goes back to the start card";
}

INSTANTIATE_TEST_SUITE_P(ByDevice, MenuNavigationTest, ::testing::Values(Device::Keys, Device::Pad),
                         [](const ::testing::TestParamInfo<Device>& param) {
                           return param.param == Device::Keys ? std::string("KeysOnly")
                                                              : std::string("GamepadOnly");
                         });

}  // namespace
