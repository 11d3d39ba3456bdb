// The real flight scene drawn offscreen through its whole post chain, looked at the way a player
// sees it: the glare of a turn into the sun and of a flight out of the level's area must leave
// most of the picture readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/components/color_correction_effect.h"
#include "engine/components/follow_camera_rig.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/game_systems.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/services/settings_store.h"
#include "engine/ui/ui_system.h"
#include "flight_events/ui_events_publisher.h"
#include "game_state/tags.h"
#include "population/sky_templates.h"
#include "privacy/privacy_policy.h"
#include "scenes/scene_catalog.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"

namespace {

using namespace engine;

class FlightPictureTest : public test::EngineTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite() { window.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window.Close(); }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no GL context";
    RenderSettings::ResetToDefaults();
    SettingsStore::SetCurrent(&store);
    PrivacyPolicy::SetAgreedStartPolicy(1);  // a returning player: no policy over the flight
    systems.emplace(engine, GameSystems::Options{.desktopBindings = false});
    systems->input.SetScreenSize({kWidth, kHeight});
    renderer = &engine.AddSystem(
        std::make_unique<RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
    RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
    Frames(30);
    Create("Play").AddComponent<UIEventsPublisher>().PublishPlay();
    ASSERT_EQ(Time::timeScale(), 1.0f) << "the flight runs";
    Frames(60);
  }
  void TearDown() override {
    EngineTest::TearDown();
    VirtualInput::Reset();
    Time::SetTimeScale(1.0f);
    SettingsStore::SetCurrent(nullptr);
    RenderSettings::ResetToDefaults();
  }

  // The share of the frame's pixels that are pure white, in percent.
  float WhitePercent() const {
    const std::vector<uint8_t> rgba = renderer->ReadFrame();
    size_t white = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      white += rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255 ? 1 : 0;
    }
    return 100.0f * static_cast<float>(white) / static_cast<float>(rgba.size() / 4);
  }
  // The whitest of the next `count` frames; with GAME_TEST_SHOTS set to a folder, the whitest
  // frame so far is kept there as `name`.png.
  float WorstWhitePercent(int count, const char* name, float worst = 0.0f) {
    for (int i = 0; i < count; ++i) {
      Frame();
      const float white = WhitePercent();
      if (white <= worst) continue;
      worst = white;
      if (const char* dir = std::getenv("GAME_TEST_SHOTS")) {
        renderer->SaveScreenshot(std::string(dir) + "/" + name + ".png");
      }
    }
    return worst;
  }
  static SceneObject* Plane() {
    for (const auto& object : CurrentScene().objects()) {
      if (object->CompareTag(Tags::Player)) return object.get();
    }
    return nullptr;
  }

  SettingsStore store{":memory:"};
  std::optional<GameSystems> systems;
  RenderSystem* renderer = nullptr;
  static inline test::OffscreenWindow window;
};

// The ground's tiles keep only their GPU copies once drawn; a new GL context has them made
// again, and the still flight looks exactly as before.
TEST_F(FlightPictureTest, TheGroundIsTheSameAfterANewGlContext) {
  Time::SetTimeScale(0.0f);
  Frames(2);
  size_t released = 0, tiles = 0;
  for (MeshFilter* filter : engine.scene().FindAll<MeshFilter>()) {
    if (filter->sceneObject().name() != "TerrainTile") continue;
    ++tiles;
    if (filter->mesh->arraysReleased()) ++released;
  }
  EXPECT_EQ(tiles, 49u);  // the ground in 7 by 7 tiles
  EXPECT_GT(released, 0u) << "the tiles in view";
  const std::vector<uint8_t> before = renderer->ReadFrame();
  gl::SetContextAlive(false);
  gl::SetContextAlive(true);
  Frames(2);
  EXPECT_EQ(renderer->ReadFrame(), before);
}

TEST_F(FlightPictureTest, FlyingOutOfTheAreaNeverWashesTheScreenWhite) {
  SceneObject* plane = Plane();
  ASSERT_NE(plane, nullptr);
  // Put the plane just inside the edge of the area, flying out of it.
  auto* body = plane->GetComponent<Rigidbody>();
  body->SetPosition({312.0f, 120.0f, 0.0f});
  body->SetRotation(LookRotation({1, 0, 0}));
  body->SetVelocity({25.0f, 0.0f, 0.0f});
  Frames(3);  // the warning comes up first
  if (const char* dir = std::getenv("GAME_TEST_SHOTS")) {
    renderer->SaveScreenshot(std::string(dir) + "/bounds_warning.png");
  }
  const float worst = WorstWhitePercent(60 * 4, "bounds_reset");
  EXPECT_LT(plane->transform().position().x, 100.0f) << "the plane was put back";
  std::printf("bounds reset: at most %.1f%% of a frame pure white\n", worst);
  EXPECT_LE(worst, 60.0f);
}

TEST_F(FlightPictureTest, TurningIntoTheSunNeverWashesTheScreenWhite) {
  // In full colour, as after take-off, the camera sweeps the sky all round and up to 60 degrees,
  // so that it faces the level's sun whichever sky the level picked.
  auto* camera = FindFirst<Camera>();
  ASSERT_NE(camera, nullptr);
  if (auto* rig = FindFirst<FollowCameraRig>()) rig->SetEnabled(false);
  if (auto* colour = FindFirst<ColorCorrectionEffect>()) colour->saturation = 1.0f;
  std::vector<std::shared_ptr<Material>> skies = sky_art::AlternativeSkies();
  skies.push_back(sky_art::DaySky());
  float worst = 0.0f;
  int shot = 0;
  for (const auto& sky : skies) {
    RenderSettings::skybox = sky;
    for (float pitch : {8.0f, 35.0f}) {
      for (float yaw = 0.0f; yaw < 360.0f; yaw += 30.0f) {
        camera->transform().SetRotation(EulerDegrees({-pitch, yaw, 0.0f}));
        worst = WorstWhitePercent(2, "sun_facing", worst);
        ++shot;
      }
    }
  }
  std::printf("sun-facing: at most %.1f%% of a frame pure white over %d directions\n", worst, shot);
  EXPECT_LE(worst, 60.0f);
}

}  // namespace
