#include "scenes/map_scene.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/services/settings_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game_state/game_model.h"
#include "map/map_intro_ui.h"
#include "map/map_journey.h"
#include "map/map_registry.h"
#include "scenes/map_art.h"
#include "support/engine_fixture.h"
#include "world/terrain.h"

namespace {

using engine::vec3;

// Runs the map scene from the start, on a fresh settings store, with a stand-in flight scene that
// only says it was loaded.
class MapSceneTest : public test::EngineTest {
 protected:
  // GameModel's flags are static and outlive a test, so they are set again here. The store is made
  // current before any scene loads, as the journey reads its route from the settings.
  MapSceneTest() {
    engine::SettingsStore::SetCurrent(&store);
    GameModel::NeedShowMap = true;
    GameModel::GameStarted = false;
    RegisterMapScene(engine);
    engine.RegisterScene("Gameplay1",
                         [](engine::Scene& scene) { scene.CreateObject("FlightStandIn"); });
  }
  // The store dies with this fixture, so the global pointer to it is cleared. The scene's objects
  // are already gone by then, destroyed in the base class's TearDown.
  ~MapSceneTest() override { engine::SettingsStore::SetCurrent(nullptr); }

  // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well. Each call looks the map up again, since a new load makes the earlier pointer
  // stale.
  void Visit() {
    engine.LoadScene("Map");
    Frames(2);
    ASSERT_EQ(engine.activeSceneName(), "Map");
    map = engine.scene().FindFirst<MapVisuals>();
    ASSERT_NE(map, nullptr);
  }
  // Frames until the flight scene is up; the number of seconds it took.
  double RunToFlight(double limit = 40.0) {
    // Time is counted in simulated frames of 1/60 s, not read from a clock. Reaching the limit is
    // not a failure here, so a caller that needs the flight must check the active scene's name
    // itself.
    double seconds = 0;
    while (engine.activeSceneName() == "Map" && seconds < limit) {
      Frame();
      seconds += kFrame;
    }
    return seconds;
  }
  bool SquareShown(int point) const {
    return map->Markers[static_cast<size_t>(point)]->bgSquare->sceneObject().activeSelf();
  }

  // Held in memory, so every test starts with empty settings, yet it lasts across several visits
  // within one test.
  engine::SettingsStore store{":memory:"};
  MapVisuals* map = nullptr;
};

TEST(MapArt, EveryTownHasAPointOnLandWithNeighboursAtTheSearchDistances) {
  const std::vector<vec3> points = world::MapPointPositions();
  ASSERT_EQ(points.size(), static_cast<size_t>(map_art::kMaxPoints))
      << "a point for every town name";
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_GT(world::MapTerrainHeight(points[i].x, points[i].z), 0.2f)
        << "point " << i << " on land";
    int near9 = 0;
    float nearest = 1e9f;
    for (size_t j = 0; j < points.size(); ++j) {
      if (j == i) continue;
      const float d = glm::distance(points[i], points[j]);
      nearest = std::min(nearest, d);
      near9 += d < 9.0f;
    }
    EXPECT_GT(nearest, 2.2f) << "point " << i << " keeps clear of its neighbours' labels";
    EXPECT_GE(near9, 1) << "point " << i << " has somewhere to fly to";
  }
  EXPECT_EQ(points, world::MapPointPositions()) << "the same map on every run";
}

TEST_F(MapSceneTest, NewGameLabelsEveryTownMarksTheLegAndLoadsTheFlightAfterBothGlides) {
  ASSERT_NO_FATAL_FAILURE(Visit());
  const int points = map->pointCount();
  // Must hold before the loop, which indexes the markers by point number.
  ASSERT_EQ(static_cast<int>(map->Markers.size()), points);
  std::set<std::string> labels;
  for (int i = 0; i < points; ++i) {
    EXPECT_EQ(map->Markers[static_cast<size_t>(i)]->label->text,
              MapRegistry::DestinationNames[static_cast<size_t>(i)]);
    EXPECT_FALSE(map->points[static_cast<size_t>(i)]->sceneObject().activeSelf())
        << "placeholder hidden";
  }
  // One label per town: the map view's own start and the intro's both label, the later set stays.
  const std::vector<Marker*> all = engine.scene().FindAll<Marker>();
  EXPECT_EQ(static_cast<int>(all.size()), points);

  const int current = GameModel::CurrentPoint();
  const int destination = GameModel::DestinationPoint();
  // The range is asserted, not just expected, because current indexes the points further down.
  ASSERT_GE(current, 0);
  ASSERT_LT(current, points);
  EXPECT_EQ(GameModel::LastDestinationLevel(), 0);
  EXPECT_EQ(GameModel::LocationName(),
            MapRegistry::DestinationNames[static_cast<size_t>(destination)]);
  EXPECT_NE(destination, current) << "the pattern gives every town a neighbour to fly to";

  // The texts are on screen: one is the diary line naming the destination, the other the date.
  const auto* top = engine.scene().FindObject(map_scene::kTextTop)->GetComponent<engine::Text>();
  const auto* down = engine.scene().FindObject(map_scene::kTextDown)->GetComponent<engine::Text>();
  // Comparing two bools with != is an exclusive or: exactly one of the texts is the date,
  // whichever of the two it is.
  EXPECT_TRUE((top->text == GameModel::DateText) != (down->text == GameModel::DateText));
  // Joining the texts lets the diary line be in either one.
  EXPECT_NE((top->text + down->text).find(GameModel::LocationName()), std::string::npos);

  // The pilot's plane is over the current town, facing the destination.
  const auto* mark = engine.scene().FindObject(map_scene::kPilotMark);
  const vec3 from = map->points[static_cast<size_t>(current)]->position();
  const vec3 to = map->points[static_cast<size_t>(destination)]->position();
  EXPECT_LT(glm::distance(mark->transform().position(), from), 1e-4f);
  // Height is dropped so that towns at different altitudes do not tilt the expected heading.
  const vec3 heading = glm::normalize(vec3(to.x - from.x, 0, to.z - from.z));
  // For unit vectors, a dot product above 0.99 means within about 8 degrees.
  EXPECT_GT(glm::dot(mark->transform().forward(), heading), 0.99f);
  // The leg to fly is drawn; no route has been flown yet.
  EXPECT_GT(engine.scene()
                .FindObject(map_scene::kNextLeg)
                ->GetComponent<engine::MeshFilter>()
                ->mesh->vertexCount(),
            0u);
  EXPECT_EQ(engine.scene()
                .FindObject(map_scene::kFlownRoute)
                ->GetComponent<engine::MeshFilter>()
                ->mesh->vertexCount(),
            0u);

  // With the two frames from Visit this makes 8 frames, about 0.13 s.
  Frames(6);  // past the intro's 0.1 s
  EXPECT_TRUE(SquareShown(current));
  EXPECT_TRUE(SquareShown(destination));
  const auto* screen =
      engine.scene().FindObject(map_scene::kScreen)->GetComponent<engine::CanvasGroup>();
  EXPECT_LT(screen->alpha(), 0.5f) << "the texts fade in";
  // Another half second, by which time the fade must be complete.
  Frames(30);
  EXPECT_FLOAT_EQ(screen->alpha(), 1.0f);

  // First glide: from south of the start town to it; then on to the destination.
  const double seconds = RunToFlight();
  EXPECT_EQ(engine.activeSceneName(), "Gameplay1");
  EXPECT_TRUE(GameModel::GameStarted);
  // The 38 frames already run, about 0.6 s, are not part of this figure.
  EXPECT_GT(seconds, 4.0) << "two waits of over 2 s";
  EXPECT_LT(seconds, 14.0) << "a short visit, not a tour of the whole map";
}

TEST_F(MapSceneTest, ArrowLiesOnTheDestinationPointingInFromThePilotsTown) {
  ASSERT_NO_FATAL_FAILURE(Visit());
  const int destination = GameModel::DestinationPoint();
  const vec3 from = map->points[static_cast<size_t>(GameModel::CurrentPoint())]->position();
  const vec3 to = map->points[static_cast<size_t>(destination)]->position();
  engine::SceneObject* arrow = &map->circleArrow->sceneObject();
  EXPECT_EQ(arrow->name(), map_scene::kCircleArrow);
  EXPECT_FALSE(arrow->activeSelf());
  // Waits at most 720 frames, 12 s of simulated time, so a glide that never starts fails the next
  // assertion instead of hanging.
  for (int i = 0; i < 60 * 12 && !map->movingToDestination(); ++i) Frame();
  ASSERT_TRUE(map->movingToDestination());
  EXPECT_TRUE(arrow->activeSelf());
  const auto* square = map->Markers[static_cast<size_t>(destination)]->bgSquare.get();
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(square->color, (engine::Color{0, 1, 0, 1}));

  const vec3 head = arrow->transform().Find("ArrowHead")->position();
  const vec3 ring = arrow->transform().Find("Ring")->position();
  // Compared on the ground plane only, as the ring's height is checked separately.
  EXPECT_NEAR(glm::distance(vec3(ring.x, 0, ring.z), vec3(to.x, 0, to.z)), 0.0f, 1e-3f);
  EXPECT_GT(ring.y, to.y) << "lifted off the ground";
  const vec3 towardsPilot = glm::normalize(vec3(from.x - to.x, 0, from.z - to.z));
  const vec3 headOffset = vec3(head.x - to.x, 0, head.z - to.z);
  EXPECT_GT(glm::dot(glm::normalize(headOffset), towardsPilot), 0.99f)
      << "the arrow comes in from the pilot";
  EXPECT_NEAR(head.y, ring.y, 1e-3f) << "laid flat";
}

TEST_F(MapSceneTest, CompletedLevelsExtendTheFlownRouteAndTheGlideStartsAtThePreviousTown) {
  ASSERT_NO_FATAL_FAILURE(Visit());
  // Kept now because the next visit moves GameModel on to a new current point.
  const int first = GameModel::CurrentPoint();
  const int second = GameModel::DestinationPoint();
  RunToFlight();

  GameModel::SetLevel(1);
  ASSERT_NO_FATAL_FAILURE(Visit());
  EXPECT_EQ(GameModel::CurrentPoint(), second) << "arrived at the old destination";
  EXPECT_EQ(engine.scene().FindFirst<MapJourney>()->route(), (std::vector<int>{first, second}));
  // The stored form is the point numbers joined by commas, so points 3 and 7 would give "3,7".
  EXPECT_EQ(engine::Settings::GetString(MapJourney::ROUTE_KEY),
            std::to_string(first) + "," + std::to_string(second));
  EXPECT_GT(engine.scene()
                .FindObject(map_scene::kFlownRoute)
                ->GetComponent<engine::MeshFilter>()
                ->mesh->vertexCount(),
            0u);
  const vec3 pivot = engine.scene().FindObject(map_scene::kCameraPivot)->transform().position();
  // The tolerance is looser than for the plane's mark because Visit has already run two frames, in
  // which the camera may have begun to move.
  EXPECT_LT(glm::distance(pivot, map->points[static_cast<size_t>(first)]->position()), 0.2f);
  RunToFlight();

  // The same level again (a revisit without a completed level) keeps the route as it is.
  ASSERT_NO_FATAL_FAILURE(Visit());
  EXPECT_EQ(engine.scene().FindFirst<MapJourney>()->route(), (std::vector<int>{first, second}));
}

TEST_F(MapSceneTest, AnUnreadableStoredRouteStartsAfreshWithAWarning) {
  // The first entry parses and the second does not. The route expected below holds just the
  // current point, so the readable part is not salvaged.
  engine::Settings::SetString(MapJourney::ROUTE_KEY, "12,oops");
  // Must exist before the visit, during which the warning is logged.
  engine::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(Visit());
  EXPECT_TRUE(log.Contains("MapJourney: the stored route is unreadable; it starts afresh"));
  EXPECT_EQ(engine.scene().FindFirst<MapJourney>()->route(),
            (std::vector<int>{GameModel::CurrentPoint()}));
}

TEST_F(MapSceneTest, ACurrentPointTheMapLacksLeavesTheStoredRouteAlone) {
  engine::Settings::SetString(MapJourney::ROUTE_KEY, "0,1");
  engine::Settings::SetInt(MapJourney::ROUTE_NEXT_KEY, 1);
  // The map built below has two points, 0 and 1, so index 5 is out of its range.
  GameModel::SetCurrentPoint(5);
  GameModel::SetLevel(3);
  MapJourney* journey = nullptr;
  {
    // The block closes this scope before the frame runs, by which time the points and the
    // journey's link to the map are all in place.
    engine::Scene::ConstructionScope scope(engine.scene());
    auto& visuals = Create("Map").AddComponent<MapVisuals>();
    for (float x : {0.0f, 4.0f}) {
      auto& point = Create("Point");
      point.transform().SetPosition({x, 0, 0});
      visuals.points.emplace_back(&point.transform());
    }
    journey = &Create("Journey").AddComponent<MapJourney>();
    journey->mapVisuals = &visuals;
  }
  Frame();
  EXPECT_EQ(journey->route(), (std::vector<int>{0, 1}));
  EXPECT_EQ(engine::Settings::GetString(MapJourney::ROUTE_KEY), "0,1");
}

TEST_F(MapSceneTest, TheMapTunePlaysUnlessTheGameMusicCameAlong) {
  ASSERT_NO_FATAL_FAILURE(Visit());
  EXPECT_TRUE(
      engine.scene().FindObject("MapMusic")->GetComponent<engine::AudioSource>()->isPlaying());

  // Stands in for music carried over from the game: it outlives the next load, so the second visit
  // finds it present.
  engine.scene().CreateObject("Music").SetSurvivesLoads();
  ASSERT_NO_FATAL_FAILURE(Visit());
  EXPECT_FALSE(
      engine.scene().FindObject("MapMusic")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(MapSceneTest, SkippedMapLoadsTheFlightAtOnce) {
  GameModel::NeedShowMap = false;
  ASSERT_NO_FATAL_FAILURE(Visit());
  // At most 15 frames, against more than 4 s for a shown map.
  EXPECT_LT(RunToFlight(), 0.25);
  EXPECT_EQ(engine.activeSceneName(), "Gameplay1");
  GameModel::NeedShowMap = true;
}

// A key, a click, a tap or a pad button during the glide shows its end at once (the camera over
// the destination, its arrow and green square, the texts whole) and goes on to the flight a
// moment later, a second press at once; what is stored is what a full glide leaves.
TEST_F(MapSceneTest, ASkippedGlideShowsItsEndAndStoresWhatAFullGlideDoes) {
  auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
  const char* keys[] = {"LEVEL",
                        "CURRENT_POINT",
                        "DESTINATION_POINT",
                        "LOCATION_NAME",
                        "LAST_DESTINATION_LEVEL",
                        MapJourney::ROUTE_KEY,
                        MapJourney::ROUTE_NEXT_KEY};
  auto stored = [&keys](engine::SettingsStore& s) {
    std::vector<std::string> values;
    for (const char* key : keys) {
      values.push_back(s.Has(key) ? std::to_string(s.GetInt(key, -99)) + "/" + s.GetString(key)
                                  : "absent");
    }
    return values;
  };
  std::vector<std::string> afterFullGlide;
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "full glide");
    engine::SettingsStore fresh(":memory:");
    engine::SettingsStore::SetCurrent(&fresh);
    // A first visit, then a completed level: the second visit moves the journey on.
    engine::Random::Seed(77);
    ASSERT_NO_FATAL_FAILURE(Visit());
    RunToFlight();
    GameModel::SetLevel(1);
    engine::Random::Seed(78);
    ASSERT_NO_FATAL_FAILURE(Visit());
    if (skip) {
      Frames(10);
      const std::array<std::function<void()>, 3> presses = {
          [&] { input.InjectKeyDown(engine::KeyCode::Space); },
          [&] {
            input.InjectTouchDown(3, {400, 300});
          },
          [&] {
            input.InjectGamepadConnected(true);
            input.InjectGamepadButton(engine::GamepadButton::A, true);
          }};
      presses[0]();
      Frame();
      const int destination = GameModel::DestinationPoint();
      const vec3 pivot = engine.scene().FindObject(map_scene::kCameraPivot)->transform().position();
      EXPECT_LT(glm::distance(pivot, map->points[static_cast<size_t>(destination)]->position()),
                1e-3f);
      EXPECT_TRUE(map->movingToDestination());
      EXPECT_TRUE(map->circleArrow->sceneObject().activeSelf());
      EXPECT_FLOAT_EQ(engine.scene()
                          .FindObject(map_scene::kScreen)
                          ->GetComponent<engine::CanvasGroup>()
                          ->alpha(),
                      1.0f);
      const double seconds = RunToFlight();
      EXPECT_LT(seconds, MapVisuals::SKIP_HOLD + 0.1) << "on to the flight as the glide would";
      EXPECT_GT(seconds, MapVisuals::SKIP_HOLD - 0.1);
      // A second visit skipped twice, by a tap and a pad button: the second press starts the
      // flight at once.
      input.InjectKeyUp(engine::KeyCode::Space);
      engine::Random::Seed(79);
      ASSERT_NO_FATAL_FAILURE(Visit());
      presses[1]();
      Frame();
      presses[2]();
      Frame();
      Frame();
      EXPECT_EQ(engine.activeSceneName(), "Gameplay1");
    } else {
      RunToFlight();
      engine::Random::Seed(79);
      ASSERT_NO_FATAL_FAILURE(Visit());
      RunToFlight();
      afterFullGlide = stored(fresh);
    }
    if (skip) {
      EXPECT_EQ(stored(fresh), afterFullGlide);
    }
    engine.LoadSceneNow("Gameplay1");
    engine::SettingsStore::SetCurrent(&store);
    GameModel::SetLevel(0);
  }
}

// The map as a person sees it, offscreen: land in the middle, the diary card at the top, and
// once the camera heads for the destination its label's green square.
class MapScenePictureTest : public test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::SettingsStore::SetCurrent(&store);
    GameModel::NeedShowMap = true;
    engine.AddSystem(std::make_unique<engine::UiSystem>());
    RegisterMapScene(engine);
    engine.RegisterScene("Gameplay1", [](engine::Scene&) {});
    ASSERT_TRUE(engine.LoadSceneNow("Map"));
  }
  // The store stays current until the base class has finished tearing down.
  void TearDown() override {
    RenderTest::TearDown();
    engine::SettingsStore::SetCurrent(nullptr);
  }
  engine::SettingsStore store{":memory:"};
};

TEST_F(MapScenePictureTest, ShowsTheLandTheDiaryCardAndTheGreenDestinationSquare) {
  const MapVisuals* map = engine.scene().FindFirst<MapVisuals>();
  ASSERT_NE(map, nullptr);
  for (int i = 0; i < 60 * 12 && !map->movingToDestination(); ++i) Frame();
  ASSERT_TRUE(map->movingToDestination());
  const test::Picture picture = Shot(30);

  // Averages the middle half of the width and middle third of the height. In these colours y is
  // green and z is blue.
  const vec3 middle = picture.Mean(kWidth / 4, kHeight / 3, kWidth * 3 / 4, kHeight * 2 / 3);
  EXPECT_GT(middle.y, middle.z) << "green land, not sea or sky, under the camera";
  EXPECT_GT(test::Picture::Luma(picture.Mean(kWidth / 3, 10, kWidth * 2 / 3, 20)), 0.85f)
      << "the white card of the top text";
  int green = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const vec3 c = picture.At(x, y);
      // Adds 1 for each strongly green pixel with little red or blue; the threshold of 20 keeps a
      // few stray pixels from passing as the square.
      green += c.y > 0.8f && c.x < 0.3f && c.z < 0.3f;
    }
  }
  EXPECT_GT(green, 20) << "the destination's square";
}

}  // namespace
