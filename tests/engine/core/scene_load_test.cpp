/*
 * Registers two small scenes and checks what loading, reloading and spawning do to the objects in
 * them, and when. LoadSceneNow swaps scenes at once, while LoadScene and ReloadScene only leave a
 * request that the end of the next frame carries out, so a Frame() must follow before the result
 * shows. Markers placed by the builders report creation and destruction back to the fixture, whose
 * build counts tell a rebuilt scene from one that merely stayed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "support/engine_fixture.h"

namespace {

class Marker : public engine::Component {
 public:
  int* destroyed = nullptr;
  int value = 0;
  // Starts at -1, which no test assigns to value, so a creation callback that did not run differs
  // from one that saw the default 0.
  int valueAtCreation = -1;

 protected:
  void OnCreated() override { valueAtCreation = value; }
  void OnDestroyed() override {
    if (destroyed) ++*destroyed;
  }
};

class SceneLoadTest : public test::EngineTest {
 protected:
  SceneLoadTest() {
    engine.RegisterScene("First", [this](engine::Scene& scene) {
      ++builds["First"];
      auto& m = scene.CreateObject("FirstObject").AddComponent<Marker>();
      m.destroyed = &destroyedCount;
      // Set after AddComponent has returned, yet OnCreated must still see 11: creation callbacks
      // wait until the builder is done.
      m.value = 11;
    });
    engine.RegisterScene("Second", [this](engine::Scene& scene) {
      ++builds["Second"];
      scene.CreateObject("SecondObject");
    });
  }
  std::map<std::string, int> builds;
  int destroyedCount = 0;
};

TEST_F(SceneLoadTest, LoadsTakeEffectAtTheEndOfTheFrameAndKeepSurvivors) {
  ASSERT_TRUE(engine.LoadSceneNow("First"));
  auto* firstMarker = engine::FindFirst<Marker>();
  ASSERT_NE(firstMarker, nullptr);
  EXPECT_EQ(firstMarker->valueAtCreation, 11) << "builder fields are set before creation";

  auto& keeper = Create("Keeper");
  keeper.SetSurvivesLoads();
  // Only the parent is marked as surviving; the child must come through the load with it.
  Create("KeeperChild", &keeper.transform());

  Frames(30);
  // 30 frames make 0.5 s, so a default frame is 1/60 s.
  EXPECT_NEAR(engine::Time::timeSinceSceneLoad(), 0.5f, 1e-4f);
  EXPECT_TRUE(engine::LoadScene("Second"));
  EXPECT_NE(engine::FindObject("FirstObject"), nullptr)
      << "the old scene lives to the end of the frame";
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "Second");
  EXPECT_EQ(engine::FindObject("FirstObject"), nullptr);
  EXPECT_EQ(destroyedCount, 1);
  EXPECT_NE(engine::FindObject("SecondObject"), nullptr);
  EXPECT_NE(engine::FindObject("Keeper"), nullptr);
  EXPECT_NE(engine::FindObject("KeeperChild"), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeSinceSceneLoad(), 0.0f);
}

TEST_F(SceneLoadTest, ReloadBuildsTheActiveSceneAgain) {
  engine.LoadSceneNow("First");
  Frame();
  // The count of 2 below comes from one build by LoadSceneNow and one by this reload; the single
  // marker left shows that the old scene was removed, not added to.
  engine::ReloadScene();
  Frame();
  EXPECT_EQ(builds["First"], 2);
  EXPECT_EQ(destroyedCount, 1);
  EXPECT_EQ(engine.scene().FindAll<Marker>().size(), 1u);
}

// The program hears of every load, reloads and loads at once included, before the new scene is
// built: the old one still stands then.
TEST_F(SceneLoadTest, BeforeSceneLoadHearsOfEachLoadBeforeItsBuild) {
  std::vector<std::string> heard;
  engine.beforeSceneLoad = [&](const std::string& name) {
    heard.push_back(name + " after " + std::to_string(builds[name]) + " builds" +
                    (engine::FindObject("FirstObject") != nullptr ? ", First standing" : ""));
  };
  engine.LoadSceneNow("First");
  engine::LoadScene("Second");
  Frame();
  // A refused load must not reach the callback, so this name is absent from the expected list.
  engine::LoadScene("Nowhere");
  Frame();
  engine::ReloadScene();
  Frame();
  // The callback holds references to locals of this test, while the engine belongs to the fixture
  // and lives on after the body ends.
  engine.beforeSceneLoad = nullptr;
  EXPECT_EQ(heard, (std::vector<std::string>{"First after 0 builds",
                                             "Second after 0 builds, First standing",
                                             "Second after 1 builds"}));
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndRefused) {
  engine.LoadSceneNow("First");
  engine::LogCapture log;
  EXPECT_FALSE(engine::LoadScene("Nowhere"));
  // Runs a frame so that a request queued in spite of the refusal would show.
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "First");
  EXPECT_NE(engine::FindObject("FirstObject"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Scene \"Nowhere\" is not registered; staying in \"First\""));
}

TEST_F(SceneLoadTest, SpawnedTemplatesArePlacedBeforeTheirCreationCallbacks) {
  engine::Template prefab{"Crate", [](engine::Scene& scene) -> engine::SceneObject& {
                            auto& root = scene.CreateObject("Crate");
                            scene.CreateObject("Lid", &root.transform());
                            root.AddComponent<Marker>().value = 5;
                            return root;
                          }};
  auto& parent = Create("Shelf");
  parent.transform().SetPosition({10, 0, 0});
  // The position is in world space even with a parent: the crate must stand at (1, 2, 3), not at
  // (11, 2, 3) as a local offset from the shelf would give. The 90 degree yaw turns forward from
  // +z to +x.
  engine::SceneObject* crate =
      engine::Spawn(prefab, {1, 2, 3}, engine::EulerDegrees({0, 90, 0}), &parent.transform());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->transform().parent(), &parent.transform());
  EXPECT_NEAR(glm::distance(crate->transform().position(), engine::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(crate->transform().forward(), engine::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(crate->GetComponent<Marker>()->valueAtCreation, 5);
  EXPECT_NE(crate->transform().Find("Lid"), nullptr);

  engine::LogCapture log;
  // A template without a builder gives null and one log line; the capture starts after the good
  // spawn, so it counts this call alone.
  EXPECT_EQ(engine::Spawn(engine::Template{"Empty", {}}, nullptr), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
