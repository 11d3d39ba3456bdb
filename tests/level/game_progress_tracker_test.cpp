/*
 * Follows a level from the first pickup to the loading of the next scene. Loading "Gameplay1" runs
 * Build, which creates a small flight scene with fixed quotas; tests then raise pickup events and
 * watch the counter, the slow-down, the bloom, the music and the stored level. When the last quota
 * is met, the closing sequence runs on real time and ends by loading the map or, if asked, the
 * flight scene again. The fixture's settings are read during Build, so they must be changed before
 * Load.
 */
#include "level/game_progress_tracker.h"

#include <gtest/gtest.h>

#include "ads/interstitial_integration.h"
#include "audio/music_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/components/bloom_effect.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/settings_store.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "level/level_complete_controller.h"
#include "population/pickup_sphere.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// A flight scene cut down to the level's progress: the counter texts, the icons, some spheres,
// bloom, gameplay music, the full fuel controller and the completion controller. "Map" and the
// flight scene are registered so the completion can be watched loading them.
class GameProgressTrackerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    SettingsStore::SetCurrent(&store);
    // This flag is static; clearing it lets the completion test see it being switched on.
    InterstitialIntegration::AllowShowInterstitial = false;
    engine.RegisterScene("Map", [this](Scene&) { ++mapLoads; });
    engine.RegisterScene("Gameplay1", [this](Scene& scene) { Build(scene); });
  }
  void TearDown() override {
    // The base class is torn down first, while the store is still current.
    EngineTest::TearDown();
    SettingsStore::SetCurrent(nullptr);
  }

  // Runs on every load of the flight scene, a restart included, and points the fixture's pointers
  // at the new objects.
  void Build(Scene& scene) {
    ++flightLoads;
    GameModel::InitGame();
    // Must follow InitGame, which draws quotas of its own from the level and would overwrite
    // these.
    GameModel::NeededPickups = quotas;
    current = &scene.CreateObject("PickupsCurrent").AddComponent<Text>();
    total = &scene.CreateObject("PickupsTotal").AddComponent<Text>();
    icon = &scene.CreateObject("PickupIcon").AddComponent<Image>();
    kindIcon = &scene.CreateObject("KindIcon").AddComponent<Image>();
    for (int i = 0; i < spheres; ++i) scene.CreateObject("Sphere").AddComponent<PickupSphere>();
    bloom = &scene.CreateObject("Camera").AddComponent<BloomEffect>();
    bloom->intensity = 0.5f;
    bloom->threshold = 0.8f;
    SceneObject& musicObject = scene.CreateObject("Music");
    gameplay = &musicObject.AddComponent<AudioSource>();
    gameplay->SetVolume(0.8f);
    auto& music = musicObject.AddComponent<MusicController>();
    music.gameplay = gameplay;
    music.playOnStart = false;
    fuel = &scene.CreateObject("Fuel").AddComponent<FuelController>();
    complete = &scene.CreateObject("LevelComplete").AddComponent<LevelCompleteController>();
    complete->restartCurrentScene = restart;
    tracker = &scene.CreateObject("Progress").AddComponent<GameProgressTracker>();
    tracker->pickupIconWIndex = kindIcon;
    for (size_t k = 0; k < 3; ++k) {
      // Each kind gets a texture object of its own, so comparing sprites tells which kind's icon
      // is shown.
      const uint8_t pixel[4] = {static_cast<uint8_t>(k), 0, 0, 255};
      tracker->spritesCollectIcons[k] = Texture::FromRGBA(1, 1, pixel);
    }
  }

  void Load() {
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
    Frame();
  }
  // Raises the event directly, so no sphere is touched and kinds can be collected in any number
  // and order.
  static void Collect(int kind) { PickupSphere::OnCollectEvent.Raise(kind); }

  SettingsStore store{":memory:"};
  std::array<int, 3> quotas{3, 0, 0};
  int spheres = 7;
  bool restart = false;
  int mapLoads = 0;
  int flightLoads = 0;
  Text* current = nullptr;
  Text* total = nullptr;
  Image* icon = nullptr;
  Image* kindIcon = nullptr;
  BloomEffect* bloom = nullptr;
  AudioSource* gameplay = nullptr;
  FuelController* fuel = nullptr;
  LevelCompleteController* complete = nullptr;
  GameProgressTracker* tracker = nullptr;
};

TEST_F(GameProgressTrackerTest, TheQuotaTextShowsHalfTheSpheresUntilTheFirstCountedPickup) {
  LogCapture log;
  Load();
  EXPECT_EQ(total->text, "1");
  Frames(12);  // 0.2 s
  EXPECT_TRUE(log.Contains("pickups.Length = 7"));
  // Half of 7 rounds down to 3. The quota is 3 as well, so the text reads the same after the first
  // pickup.
  EXPECT_EQ(total->text, "3");

  Collect(0);
  EXPECT_EQ(current->text, "1");
  EXPECT_EQ(total->text, "3");
  EXPECT_TRUE(log.Contains("ShowPickupCounter =0"));
  EXPECT_TRUE(log.Contains("GameModel.CurrentPickups[0] = 1, Needed = 3"));
  EXPECT_EQ(kindIcon->sprite, tracker->spritesCollectIcons[0]);
  // The counter fades in from transparent over 5 s of game time.
  for (Graphic* graphic : std::initializer_list<Graphic*>{kindIcon, icon, current, total}) {
    EXPECT_EQ(graphic->drawnAlpha(), 0.0f);
  }
  // 150 frames are 2.5 s, half of the five-second fade.
  Frames(150);
  EXPECT_NEAR(current->drawnAlpha(), 0.5f, 0.02f);
}

TEST_F(GameProgressTrackerTest, FewerThanTwoSpheresShowAQuotaOfOne) {
  spheres = 1;
  Load();
  Frames(12);
  // Half of one sphere rounds down to 0, which is raised to 1.
  EXPECT_EQ(total->text, "1");
}

TEST_F(GameProgressTrackerTest, APickupOfAKindThatIsNotRequiredChangesNothing) {
  LogCapture log;
  Load();
  Frames(12);
  // Loading writes lines of its own; after clearing them, an empty log shows that the two pickups
  // wrote nothing.
  log.Clear();
  Collect(1);
  Collect(2);
  EXPECT_EQ(GameModel::CurrentPickups, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(current->text, "");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(tracker->levelCompleted());
}

TEST_F(GameProgressTrackerTest, TheLastQuotaClosesTheLevelOverAboutFourAndAHalfRealSeconds) {
  // Two frame rates show that the sequence lasts a set time and not a set number of frames.
  for (double frame : {1.0 / 30.0, 1.0 / 60.0}) {
    SCOPED_TRACE(frame);
    Load();
    // The store and the load counter carry over from the first pass, so results are compared with
    // the values at the start of each pass.
    const int startLevel = GameModel::Level();
    const int maps = mapLoads;
    Collect(0);
    Collect(0);
    EXPECT_FALSE(tracker->levelCompleted());
    Collect(0);
    EXPECT_TRUE(tracker->levelCompleted());
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);
    EXPECT_FALSE(fuel->enabled());

    Collect(0);  // beyond the quota: the count stays, nothing closes twice
    EXPECT_EQ(GameModel::CurrentPickups[0], 3);

    const float start = Time::realTime();
    int passes = 0;
    float lastScale = Time::timeScale();
    // The cap ends the loop if the map never loads; about 276 passes are expected at 60 frames a
    // second.
    while (mapLoads == maps && passes < 1000) {
      Frame(frame);
      ++passes;
      // Looks only at the slow-down itself, since the scale is back at 1 once the map has loaded.
      // On the way down the scale must not rise, and the physics step shrinks with it: at half
      // speed it is 0.01 s.
      if (mapLoads == maps && Time::timeScale() != 1.0f) {
        EXPECT_LE(Time::timeScale(), lastScale);
        EXPECT_FLOAT_EQ(Time::fixedStep(), 0.02f * Time::timeScale());
        lastScale = Time::timeScale();
      }
    }
    EXPECT_NEAR(Time::realTime() - start, 4.6f, 0.1f);
    EXPECT_NEAR(passes, 4.6 / frame, 5.0);
    EXPECT_LT(lastScale, 0.15f);
    // Both must be normal again on arrival, or the map would run in slow motion.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedStep(), 0.02f);
    EXPECT_EQ(GameModel::Level(), startLevel + 1);
    EXPECT_TRUE(GameModel::NeedShowMap);
  }
}

TEST_F(GameProgressTrackerTest, TheClosingSequenceBloomsAndSilencesTheGameplayMusic) {
  Load();
  for (int i = 0; i < 3; ++i) Collect(0);
  // Still short of the 4.6 s end, so these pointers belong to the loaded scene. Build started the
  // bloom at 0.5 with threshold 0.8, and the music at 0.8.
  Frames(200);  // about 3.3 s into it
  EXPECT_GT(bloom->intensity, 1.5f);
  EXPECT_LT(bloom->threshold, 0.6f);
  EXPECT_LT(gameplay->volume(), 0.3f);
}

TEST_F(GameProgressTrackerTest, RestartingTheCurrentSceneKeepsTheStoredLevel) {
  restart = true;
  quotas = {1, 1, 0};
  GameModel::SetLevel(4);
  Load();
  // Kind 1 comes first and leaves kind 0 open, so the level closes on the second pickup.
  Collect(1);
  Collect(0);
  // About 6.7 s, well past the closing sequence. The two flight loads are the first one and the
  // restart.
  Frames(400);
  EXPECT_EQ(flightLoads, 2);
  EXPECT_EQ(mapLoads, 0);
  EXPECT_EQ(GameModel::Level(), 4);
}

TEST_F(GameProgressTrackerTest, WithoutACompletionControllerTheLevelStaysAtNormalSpeed) {
  Load();
  Destroy(complete->sceneObject());
  // Lets the destruction take effect before the quota is met.
  Frame();
  for (int i = 0; i < 3; ++i) Collect(0);
  Frames(400);
  EXPECT_EQ(mapLoads, 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
