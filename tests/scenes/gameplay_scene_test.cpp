// The flight scene "Gameplay1" as the game builds it, loaded headless with Bullet, the interface,
// silent sound and the offline services, and played the way a player meets it.
#include "scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/components/color_correction_effect.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/game_systems.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "flight_events/take_off_publisher.h"
#include "fuel/fuel_controller.h"
#include "fuel/fuel_progress_bar_circle.h"
#include "game_state/game_model.h"
#include "game_state/tags.h"
#include "level/game_progress_tracker.h"
#include "population/obstacles_generator.h"
#include "population/pickup_marker.h"
#include "population/pickup_sphere.h"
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

  // Flies off the platform with the stick pulled half back until there have been more than
  // `before` take-off events, for at most `seconds`; true when they came.
  bool TakeOff(int before, float seconds = 30.0f) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && takeOffs == before; ++frame) {
      VirtualInput::SetAxis("Pitch", -0.5f);
      Frame();
    }
    VirtualInput::SetAxis("Pitch", 0.0f);
    return takeOffs > before;
  }
  void HandleTakeOff() { ++takeOffs; }
  void SetUp() override {
    TakeOffPublisher::OnTakeOffEvent.Add<&GameplaySceneTest::HandleTakeOff>(this);
  }
  void TearDown() override {
    TakeOffPublisher::OnTakeOffEvent.Remove<&GameplaySceneTest::HandleTakeOff>(this);
    EngineTest::TearDown();
  }
  int takeOffs = 0;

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

// The counter states the level's goal from the start, per needed kind, also after an early frame
// as long as the engine allows (a slow start); the tracker keeps its own count of the spheres,
// taken after they were placed.
TEST_F(GameplaySceneTest, TheCounterShowsTheLevelsQuotasFromTheStart) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    GameModel::SetLevel(level);
    PrivacyPolicy::SetAgreedStartPolicy(1);
    ASSERT_TRUE(engine.LoadSceneNow(kScene));
    Frame();
    Frame(1.0 / 3.0);  // the spawn at 0.1 s and the count at 0.2 s fall due in this frame
    Frames(2);
    int kinds = 0;
    for (int kind = 0; kind < 3; ++kind) {
      const int needed = GameModel::NeededPickups[static_cast<size_t>(kind)];
      kinds += needed > 0 ? 1 : 0;
      const std::string n = std::to_string(kind);
      SceneObject* entry = FindObject("PickupEntry" + n);
      EXPECT_EQ(entry != nullptr, needed > 0) << "kind " << kind;
      if (needed > 0) {
        ASSERT_NE(Find<Text>(flight_hud::kPickupCount + n), nullptr);
        EXPECT_EQ(Find<Text>(flight_hud::kPickupCount + n)->text, "0 / " + std::to_string(needed));
      }
    }
    EXPECT_EQ(kinds, level == 0 ? 1 : level == 2 ? 2 : 3);
    const int spheres = static_cast<int>(FindAll<PickupSphere>().size());
    ASSERT_GT(spheres, 2);
    EXPECT_EQ(FindFirst<GameProgressTracker>()->numPickupsTotal(), spheres / 2);
  }
}

// After take-off the colour comes up smoothly from the picture's own muted start and both wing
// tips leave ribbons; a crash puts the plane back and switches the trails off, and the next
// take-off brings them back.
TEST_F(GameplaySceneTest, ColourAndTrailsComeAfterEveryTakeOff) {
  Load();
  auto* grade = FindFirst<ColorCorrectionEffect>();
  ASSERT_NE(grade, nullptr);
  const float start = grade->saturation;
  Play();
  std::vector<TrailRenderer*> tips;
  Airplane().GetComponentsInChildren<TrailRenderer>(tips, true);
  ASSERT_EQ(tips.size(), 2u);

  int before = 0;
  for (int flight = 0; flight < 2; ++flight) {
    SCOPED_TRACE(flight == 0 ? "first take-off" : "after a crash");
    ASSERT_TRUE(TakeOff(before));
    float lowest = 1.0f;
    float last = grade->saturation;
    bool rising = true;
    for (int frame = 0; frame < 120; ++frame) {
      Frame();
      lowest = std::min(lowest, grade->saturation);
      rising = rising && grade->saturation >= last;
      last = grade->saturation;
    }
    EXPECT_GE(lowest, flight == 0 ? start : 1.0f) << "never greyer than before";
    EXPECT_TRUE(rising);
    EXPECT_FLOAT_EQ(grade->saturation, 1.0f);
    for (TrailRenderer* tip : tips) {
      EXPECT_TRUE(tip->isActiveAndEnabled());
      EXPECT_GT(tip->points().size(), 10u) << "a ribbon behind the wing tip";
    }

    Collision crash;
    crash.otherObject = &Create("Rock");
    crash.impulse = 30.0f;
    before = takeOffs;
    DeliverCollisionBegin(Airplane(), crash);
    Frame();
    for (TrailRenderer* tip : tips) EXPECT_FALSE(tip->isActiveAndEnabled());
  }
}

// Leaving the area puts the plane back on the platform with its engine still running, and it
// is off again within a second: that departure is a take-off too, so the trails the reset
// switched off come back (and everything else that starts with a take-off hears it). The flight
// lasts longer than the platform's bounce window, as a flight to the edge of the area does.
TEST_F(GameplaySceneTest, TheTrailsComeBackAfterTheAreaWasLeft) {
  Load();
  Play();
  ASSERT_TRUE(TakeOff(0));
  Seconds(12);
  std::vector<TrailRenderer*> tips;
  Airplane().GetComponentsInChildren<TrailRenderer>(tips, true);
  ASSERT_EQ(tips.size(), 2u);
  for (TrailRenderer* tip : tips) ASSERT_TRUE(tip->isActiveAndEnabled());

  SceneObject* bounds = FindObject("LevelBounds");
  ASSERT_NE(bounds, nullptr);
  DeliverTriggerEnd(Airplane(), *bounds->GetComponent<Collider>());
  Frame();
  for (TrailRenderer* tip : tips) EXPECT_FALSE(tip->isActiveAndEnabled());
  // The reset comes at the height of the fade, and the plane rolls off the deck at once.
  EXPECT_TRUE(TakeOff(1, 8.0f)) << "leaving the platform after the reset is a take-off";
  Seconds(2);
  for (TrailRenderer* tip : tips) {
    EXPECT_TRUE(tip->isActiveAndEnabled());
    EXPECT_GT(tip->points().size(), 10u) << "a ribbon behind the wing tip again";
  }
}

// The obstacles hang in the air: none is in the ground, none over the runway or in the first
// stretch of the climb-out beyond its end, whatever the level and the draw.
TEST_F(GameplaySceneTest, ObstaclesAreInTheAirAndClearOfTheRunway) {
  constexpr float kMargin = 6.0f;     // about the half-size of the largest obstacle
  constexpr float kClimbOut = 60.0f;  // the stretch beyond the runway's end kept clear
  for (const unsigned seed : {1u, 7u, 4242u}) {
    for (const int level : {0, 8, 30}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", level " << level);
      Random::Seed(seed);
      GameModel::SetLevel(level);
      Load();
      SceneObject* platform = nullptr;
      for (const auto& object : CurrentScene().objects()) {
        if (object->CompareTag(Tags::TakeOffPlatform)) platform = object.get();
      }
      ASSERT_NE(platform, nullptr);
      const vec3 deck = platform->transform().position();
      const vec3 half = platform->GetComponent<BoxCollider>()->size() * 0.5f;

      auto* generator = FindFirst<ObstaclesGenerator>();
      ASSERT_NE(generator, nullptr);
      const auto& obstacles = generator->transform().children();
      ASSERT_EQ(static_cast<int>(obstacles.size()), generator->Count);
      int under = 0, overRunway = 0;
      for (const Transform* obstacle : obstacles) {
        const vec3 p = obstacle->position();
        under += p.y - kMargin < GameplayGroundHeight(p.x, p.z) ? 1 : 0;
        const bool acrossRunway = std::abs(p.x - deck.x) < half.x + kMargin;
        const bool alongRunway =
            p.z > deck.z - half.z - kMargin && p.z < deck.z + half.z + kClimbOut;
        overRunway += acrossRunway && alongRunway ? 1 : 0;
      }
      EXPECT_EQ(under, 0) << "obstacles in the ground";
      EXPECT_EQ(overRunway, 0) << "obstacles over the runway or its climb-out";
    }
  }
}

// A fuel can refills the tank whose gauge the player watches.
TEST_F(GameplaySceneTest, AFuelCanFillsTheTankTheGaugeShows) {
  Load();
  Play();
  ASSERT_TRUE(TakeOff(0));
  Seconds(8);
  auto* tank = FindFirst<FuelController>();
  ASSERT_NE(tank, nullptr);
  ASSERT_LT(tank->fuelAmount(), 0.95f) << "some fuel was burnt";
  SceneObject* can = FindObject("FuelPickup");
  ASSERT_NE(can, nullptr) << "the level has fuel cans";
  DeliverTriggerBegin(*can, *Airplane().GetComponent<BoxCollider>());
  EXPECT_FLOAT_EQ(tank->fuelAmount(), 1.0f);
  Frame();
  const auto* gauge = FindFirst<FuelProgressBarCircle>();
  ASSERT_NE(gauge, nullptr);
  ASSERT_TRUE(gauge->barFuelFull);
  EXPECT_NEAR(gauge->barFuelFull->fillAmount(), 1.0f, 0.01f) << "the gauge shows a full tank";
}

// Wherever the pickup lies, the edge pointer and its distance stay off the counter, the pause
// button and the fuel gauge with its caption: all round the screen, corners included.
TEST_F(GameplaySceneTest, ThePickupPointerKeepsClearOfTheHud) {
  Load();
  Play();
  struct Box {
    vec2 min, max;
  };
  auto boxOf = [](const char* name) {
    const auto* rect = Find<RectTransform>(name);
    EXPECT_NE(rect, nullptr) << name;
    Box box{vec2(1e9f), vec2(-1e9f)};
    if (rect == nullptr) return box;
    for (const vec3& c : rect->GetWorldCorners()) {
      box.min = glm::min(box.min, vec2(c));
      box.max = glm::max(box.max, vec2(c));
    }
    return box;
  };
  const Box hud[] = {boxOf(flight_hud::kPauseButton), boxOf("PickupCounter"),
                     boxOf(flight_hud::kFuelGauge), boxOf("FuelCaption")};
  const Box layer = boxOf("PickupMarker");
  const auto* marker = Find<PickupMarker>("PickupMarker");
  const Camera* camera = Camera::main();
  ASSERT_TRUE(marker != nullptr && camera != nullptr);
  const vec2 size{1280, 720};
  const vec2 centre = (layer.min + layer.max) * 0.5f;
  const float unit = (layer.max.x - layer.min.x) / size.x;  // world per interface unit
  for (int step = 0; step < 72; ++step) {
    SCOPED_TRACE(step * 5);
    const float around = static_cast<float>(step) * 5.0f * kDegToRad;
    const vec3 point = camera->transform().TransformPoint(
        {std::cos(around) * 100.0f, std::sin(around) * 100.0f, 10.0f});
    const PickupMarker::Placement p =
        PickupMarker::Place(*camera, point, size, marker->edgeMargin, marker->topMargin);
    ASSERT_TRUE(p.shown);
    // The turned arrow's box and the distance's box beside it, towards the centre.
    const vec2 at = centre + p.position * unit;
    const vec2 inward = -glm::normalize(p.position);
    const Box pieces[] = {{at - vec2(51.0f * unit), at + vec2(51.0f * unit)},
                          {at + inward * 62.0f * unit - vec2(60, 16) * unit,
                           at + inward * 62.0f * unit + vec2(60, 16) * unit}};
    for (const Box& piece : pieces) {
      for (const Box& h : hud) {
        const bool overlap = piece.min.x < h.max.x && piece.max.x > h.min.x &&
                             piece.min.y < h.max.y && piece.max.y > h.min.y;
        EXPECT_FALSE(overlap) << "at " << p.position.x << ", " << p.position.y;
      }
    }
  }
}

}  // namespace
