// The flight scene "Gameplay1" as the game builds it, loaded headless with Bullet, the interface,
// silent sound and the offline services, and played the way a player meets it.
#include "scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/game_systems.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "fuel/fuel_controller.h"
#include "game_state/tags.h"
#include "level/game_progress_tracker.h"
#include "privacy/privacy_policy.h"
#include "scenes/airplane_template.h"
#include "scenes/flight_hud.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

constexpr const char* kScene = "Gameplay1";

class GameplaySceneTest : public test::EngineTest {
 protected:
  GameplaySceneTest() : services(engine.AddSystem(std::make_unique<OfflineServices>())) {
    SettingsStore::SetCurrent(&store);
    Configuration::SetCurrent(&configuration);
    VirtualInput::Reset();
    systems.emplace(engine, GameSystems::Options{.desktopBindings = false});
    input = &systems->input;
    input->SetScreenSize({1280, 720});
    RegisterGameplayScene(engine);
    engine.RegisterScene("Map", [](Scene& scene) { scene.CreateObject("MapStandIn"); });
  }
  ~GameplaySceneTest() override {
    engine.scene().DestroyAll();
    VirtualInput::Reset();
    Time::SetTimeScale(1.0f);
    Time::SetFixedStep(0.02f);
    Configuration::SetCurrent(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }

  // A returning player's flight: the policy was accepted on an earlier run.
  void Load() {
    PrivacyPolicy::SetAgreedStartPolicy(1);
    ASSERT_TRUE(engine.LoadSceneNow(kScene));
    Frames(2);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Waits for the start menu, presses Play and lets the start sequence hand over the stick.
  void Play() {
    Seconds(6);
    ASSERT_TRUE(Press(flight_hud::kPlayButton));
    Seconds(1);
  }

  template <class T = SceneObject>
  static T* Find(const std::string& name) {
    SceneObject* object = FindObject(name);
    if constexpr (std::is_same_v<T, SceneObject>) {
      return object;
    } else {
      return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
  }
  static bool Press(const std::string& name) {
    Button* button = Find<Button>(name);
    if (button == nullptr || !button->isActiveAndEnabled() || !button->IsInteractable())
      return false;
    button->Press();
    return true;
  }

  SceneObject& Airplane() {
    SceneObject* plane = FindObject("Airplane");
    EXPECT_NE(plane, nullptr);
    return *plane;
  }

  SettingsStore store{":memory:"};
  Configuration configuration;
  OfflineServices& services;
  std::optional<GameSystems> systems;
  InputSystem* input = nullptr;
};

// A hit, a crash and leaving the level's area each start a sound on the airplane's own source.
TEST_F(GameplaySceneTest, HitsCrashesAndLeavingTheAreaAreHeard) {
  Load();
  SceneObject& plane = Airplane();
  auto* source = plane.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  SceneObject* platform = nullptr;
  SceneObject* field = &Create("Field");
  for (const auto& object : CurrentScene().objects()) {
    if (object->CompareTag(Tags::TakeOffPlatform)) platform = object.get();
  }
  ASSERT_NE(platform, nullptr);

  struct Case {
    const char* what;
    SceneObject* other;
    float impulse;
  };
  // A knock on a tree is a hit; a hard landing on the platform is a crash and nothing else.
  const Case cases[] = {{"hit", field, 7.0f}, {"crash", platform, 12.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = source->playingVoiceCount();
    Collision collision;
    collision.otherObject = c.other;
    collision.impulse = c.impulse;
    DeliverCollisionBegin(plane, collision);
    EXPECT_EQ(source->playingVoiceCount(), before + 1);
    Seconds(1.5f);  // the crash puts the plane back on the platform meanwhile
  }

  SceneObject* bounds = FindObject("LevelBounds");
  ASSERT_NE(bounds, nullptr);
  const int before = source->playingVoiceCount();
  DeliverTriggerEnd(plane, *bounds->GetComponent<Collider>());
  EXPECT_EQ(source->playingVoiceCount(), before + 1) << "leaving the area";
}

// The failure menu takes clicks while it fades in. A restart then, also while the level's closing
// run-down is under way, reloads a level that runs at normal speed with the normal physics step,
// and pausing works in it.
TEST_F(GameplaySceneTest, RestartDuringTheFailureFadeGivesALevelAtNormalSpeed) {
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "during the closing run-down" : "during the failure fade");
    Load();
    Play();
    if (closing) FindFirst<GameProgressTracker>()->RegisterLevelComplete();
    FuelController::OnFuelEmptyEvent.Raise();
    Seconds(1.5f);  // the grace second, then half a second of the fade
    ASSERT_GT(Time::timeScale(), 0.0f);
    ASSERT_LT(Time::timeScale(), 1.0f);
    ASSERT_TRUE(Press(flight_hud::kRestartButton));
    Frames(1);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedStep(), 0.02f);
    Play();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(Press(flight_hud::kPauseButton));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "pausing works in the new level";
    ASSERT_TRUE(Press(flight_hud::kResumeButton));
  }
}

}  // namespace
