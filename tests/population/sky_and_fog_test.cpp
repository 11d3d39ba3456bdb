/*
 * Checks how a flight scene gets its sky and fog: the level number picks a table entry, a random
 * twist turns it into one colour, and that colour goes to the fog and the camera background. Other
 * tests cover the choice of sky material, fog per camera, and the values handed to the material
 * that fades distant scenery into the sky. Render settings, the last drawn level and the final
 * colour are shared by the whole process, so the fixture puts them in a known state before each
 * test.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "population/camera_fog_setting.h"
#include "population/fade_to_skybox.h"
#include "population/fog_color.h"
#include "population/skybox_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Entry k of the table is (k / 10, 0.5, 1 - k / 10).
std::vector<Color> Table() {
  // Eleven entries, because level indices run up to 10 and entry 0 serves as one of the twists.
  std::vector<Color> colors;
  for (int k = 0; k <= 10; ++k)
    colors.emplace_back(float(k) / 10.0f, 0.5f, 1.0f - float(k) / 10.0f);
  return colors;
}

class SkyAndFogTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // Set before anything reads or writes Settings. TearDown detaches it again, since the store is
    // a member and dies with the fixture.
    SettingsStore::SetCurrent(&store);
    RenderSettings::ResetToDefaults();
    // A colour is drawn when the level differs from the last one; without the reset, a level used
    // by the test before would draw nothing.
    FogColor::ResetLastLevel();
    FogColor::FinalColor = Color(0, 1, 1, 1);
    SceneObject& cameraObject = Create("Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    camera = &cameraObject.AddComponent<Camera>();
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    RenderSettings::fogColor = Color(0.4f, 0.4f, 0.4f, 1.0f);
  }
  void TearDown() override {
    test::EngineTest::TearDown();
    RenderSettings::ResetToDefaults();
    FogColor::ResetLastLevel();
    SettingsStore::SetCurrent(nullptr);
  }

  // A flight scene's fog colour at stored level `level`, first activated.
  FogColor& Fog(int level) {
    Settings::SetInt(GameModel::LEVEL, level);
    FogColor& fog = Create("Fog").AddComponent<FogColor>();
    fog.colors = Table();
    Frame();
    return fog;
  }

  SettingsStore store{":memory:"};
  Camera* camera = nullptr;
};

TEST_F(SkyAndFogTest, LevelIndexFollowsTheTenthsRule) {
  // These pairs fit dividing by ten, remainder dropped, until the result is at most 10: 109 gives
  // 10, while 110 gives 11 and then 1, and 1234 goes 123, 12, 1.
  const std::map<int, int> expected = {{7, 7},    {10, 10},  {11, 1},   {25, 2},  {99, 9},
                                       {100, 10}, {105, 10}, {109, 10}, {110, 1}, {1234, 1}};
  for (const auto& [level, index] : expected)
    EXPECT_EQ(FogColor::LevelIndexFor(level), index) << level;
}

TEST_F(SkyAndFogTest, LowLevelsKeepTheScenesOwnColours) {
  FogColor& fog = Fog(6);
  EXPECT_EQ(camera->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(RenderSettings::fogColor, Color(0.4f, 0.4f, 0.4f, 1.0f));
  EXPECT_FALSE(fog.inited);
  EXPECT_EQ(FogColor::Instance.get(), &fog);
}

TEST_F(SkyAndFogTest, ColourIsATwistOfTheLevelsEntryAndAppliedToFogAndBackground) {
  LogCapture log;
  FogColor& fog = Fog(25);
  EXPECT_TRUE(log.Contains("levelIndex = 2"));
  EXPECT_EQ(fog.levelIndex, 2);
  EXPECT_EQ(fog.currentColor, Table()[2]);
  const Color c = FogColor::FinalColor;
  const Color entry = Table()[2];
  const bool black = c == Color(0, 0, 0, 1);
  const bool first = c == Table()[0];
  // Each channel may drop by up to 0.35 with alpha kept. Entry 2 is (0.2, 0.5, 0.8), so green ends
  // between 0.15 and 0.5 and blue between 0.45 and 0.8.
  const bool darkened = c.r <= entry.r && c.r >= entry.r - 0.35f && c.g <= entry.g &&
                        c.g >= entry.g - 0.35f && c.b <= entry.b && c.b >= entry.b - 0.35f &&
                        c.a == entry.a;
  EXPECT_TRUE(black || first || darkened);
  EXPECT_EQ(camera->backgroundColor, c);
  EXPECT_EQ(RenderSettings::fogColor, c);
}

TEST_F(SkyAndFogTest, TwistOddsAreThirtyTwentyEightAndFortyTwoPercent) {
  int black = 0, first = 0, darkened = 0;
  const int runs = 2000;
  for (int i = 0; i < runs; ++i) {
    engine.scene().DestroyAll();
    Fog(7 + i % 2);  // alternate levels, so every scene draws anew
    const Color c = FogColor::FinalColor;
    if (c == Color(0, 0, 0, 1)) {
      ++black;
    } else if (c == Table()[0]) {
      ++first;
    } else {
      // What is left counts as a darkened entry: its green stays at 0.15 or more, so it can't pass
      // for black, and its blue stays below the 1.0 of entry 0.
      ++darkened;
    }
  }
  // The standard error over 2000 runs is about 0.011, so 0.04 is more than three and a half of
  // them.
  EXPECT_NEAR(black / double(runs), 0.30, 0.04);
  EXPECT_NEAR(first / double(runs), 0.28, 0.04);
  EXPECT_NEAR(darkened / double(runs), 0.42, 0.04);
}

TEST_F(SkyAndFogTest, SameStoredLevelKeepsItsColourAndTheNextDrawsAnew) {
  Fog(8);
  const Color eight = FogColor::FinalColor;
  for (int restart = 0; restart < 20; ++restart) {
    engine.scene().DestroyAll();
    // DestroyAll took the camera too. The new one starts with its own background, so finding the
    // old colour there shows it was applied again without a draw.
    camera = &Create("Camera").AddComponent<Camera>();
    camera->sceneObject().SetTag(Camera::kMainCameraTag);
    LogCapture log;
    Fog(8);
    EXPECT_TRUE(log.lines().empty()) << "no new draw";
    EXPECT_EQ(camera->backgroundColor, eight);
    EXPECT_EQ(RenderSettings::fogColor, eight);
  }
  LogCapture log;
  Fog(9);
  EXPECT_TRUE(log.Contains("levelIndex = 9"));
}

TEST_F(SkyAndFogTest, WithoutACameraOnlyTheFogIsColouredAndAShortTableIsReported) {
  Destroy(camera->sceneObject());
  Frame();
  Fog(10);
  EXPECT_EQ(RenderSettings::fogColor, FogColor::FinalColor);

  LogCapture log;
  FogColor& fog = Create("Short").AddComponent<FogColor>();
  fog.colors = {Color(1, 0, 0, 1)};
  // Level 11 maps to index 1, but the table holds index 0 alone. Init is called directly and must
  // leave FinalColor as it was.
  Settings::SetInt(GameModel::LEVEL, 11);
  const Color before = FogColor::FinalColor;
  fog.Init();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "FogColor: no colour for level index 1"));
  EXPECT_EQ(FogColor::FinalColor, before);
}

TEST_F(SkyAndFogTest, SkyIsTheMainOneOrWithEvenOddsAnAlternative) {
  const auto main = Material::Lit();
  const std::vector<std::shared_ptr<Material>> alternatives = {Material::Lit(), Material::Lit()};
  std::map<Material*, int> seen;
  for (int i = 0; i < 1000; ++i) {
    auto& manager = Create("Sky").AddComponent<SkyboxManager>();
    manager.skyboxMainMaterial = main;
    manager.skyboxes = alternatives;
    Frame();
    ++seen[RenderSettings::skybox.get()];
  }
  // Half the runs keep the main sky and the rest split evenly, 500 and 250 each; the margins are
  // over three and a half standard deviations.
  EXPECT_NEAR(seen[main.get()], 500, 60);
  EXPECT_NEAR(seen[alternatives[0].get()], 250, 50);
  EXPECT_NEAR(seen[alternatives[1].get()], 250, 50);
}

TEST_F(SkyAndFogTest, CameraFogSettingHoldsOnlyForItsOwnCamera) {
  RenderSettings::fog = true;
  auto& noFog = Create("MapCamera").AddComponent<CameraFogSetting>();
  noFog.enableFog = false;
  Camera& mapCamera = noFog.sceneObject().AddComponent<Camera>();
  // The hooks are called by hand. OnPreRender remembers the current fog flag and applies its own,
  // OnPostRender puts the remembered one back, which is why the pair is tried from both starting
  // values.
  noFog.OnPreRender(mapCamera);
  EXPECT_FALSE(RenderSettings::fog);
  noFog.OnPostRender(mapCamera);
  EXPECT_TRUE(RenderSettings::fog);  // the next camera draws with fog again

  RenderSettings::fog = false;
  auto& withFog = Create("Other").AddComponent<CameraFogSetting>();
  withFog.OnPreRender(*camera);
  EXPECT_TRUE(RenderSettings::fog);
  withFog.OnPostRender(*camera);
  EXPECT_FALSE(RenderSettings::fog);
}

class FadeToSkyboxParametersTest : public SkyAndFogTest {
 protected:
  void SetUp() override {
    // The base comes first because fade is added to its camera.
    SkyAndFogTest::SetUp();
    GradientSky sky;
    sky.faceSize = 4;
    RenderSettings::skybox = sky.CreateMaterial();
    RenderSettings::skybox->SetColor("_Tint", Color(0.6f, 0.5f, 0.4f, 1.0f));
    RenderSettings::skybox->SetFloat("_Exposure", 1.25f);
    RenderSettings::skybox->SetFloat("_Rotation", 30.0f);
    fade = &camera->sceneObject().AddComponent<FadeToSkybox>();
    Frame();
  }
  FadeToSkybox* fade = nullptr;
};

TEST_F(FadeToSkyboxParametersTest, FogModesSetTheirParametersAndVariants) {
  ASSERT_TRUE(fade->fogMaterial());
  Material& m = *fade->fogMaterial();

  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogStartDistance = 100.0f;
  RenderSettings::fogEndDistance = 300.0f;
  // Switched on by hand to show that linear mode clears a variant left by another mode.
  m.EnableKeyword("FOG_EXP");
  ASSERT_TRUE(fade->PrepareMaterial());
  // Taken as distance * grad + offs, the values are grad = -1 / (300 - 100) and offs = 300 / 200 =
  // 1.5, which gives 1 at distance 100 and 0 at 300.
  EXPECT_FLOAT_EQ(m.GetFloat("_LinearGrad"), -1.0f / 200.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_LinearOffs"), 1.5f);
  EXPECT_FALSE(m.IsKeywordEnabled("FOG_EXP"));
  EXPECT_FALSE(m.IsKeywordEnabled("FOG_EXP2"));

  RenderSettings::fogStartDistance = RenderSettings::fogEndDistance;  // no divide by zero
  fade->PrepareMaterial();
  EXPECT_FLOAT_EQ(m.GetFloat("_LinearGrad"), -1.0f / 0.000001f);
  EXPECT_FLOAT_EQ(m.GetFloat("_LinearOffs"), 300.0f / 0.000001f);

  RenderSettings::fogMode = FogMode::Exponential;
  RenderSettings::fogDensity = 0.01f;
  fade->PrepareMaterial();
  // Each exponential mode scales the same fogDensity by its own factor and leaves just its own FOG
  // keyword on.
  EXPECT_FLOAT_EQ(m.GetFloat("_Density"), 0.01f * 1.442695f);
  EXPECT_TRUE(m.IsKeywordEnabled("FOG_EXP"));
  EXPECT_FALSE(m.IsKeywordEnabled("FOG_EXP2"));

  RenderSettings::fogMode = FogMode::ExponentialSquared;
  fade->SetUseRadialDistance(true);
  fade->PrepareMaterial();
  EXPECT_FLOAT_EQ(m.GetFloat("_Density"), 0.01f * 1.2011224f);
  EXPECT_FALSE(m.IsKeywordEnabled("FOG_EXP"));
  EXPECT_TRUE(m.IsKeywordEnabled("FOG_EXP2"));
  EXPECT_TRUE(m.IsKeywordEnabled("RADIAL_DIST"));
  fade->SetUseRadialDistance(false);
  fade->PrepareMaterial();
  EXPECT_FALSE(m.IsKeywordEnabled("RADIAL_DIST"));
}

TEST_F(FadeToSkyboxParametersTest, SkyParametersAndStartDistanceAreCopied) {
  fade->SetStartDistance(-5.0f);
  ASSERT_TRUE(fade->PrepareMaterial());
  const Material& m = *fade->fogMaterial();
  // A negative start distance is raised to 0.
  EXPECT_FLOAT_EQ(fade->startDistance(), 0.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_DistanceOffset"), 0.0f);
  EXPECT_EQ(m.GetTexture("_SkyCubemap"), RenderSettings::skybox->GetTexture("_Tex"));
  EXPECT_EQ(m.GetColor("_SkyTint"), Color(0.6f, 0.5f, 0.4f, 1.0f));
  EXPECT_FLOAT_EQ(m.GetFloat("_SkyExposure"), 1.25f);
  EXPECT_FLOAT_EQ(m.GetFloat("_SkyRotation"), 30.0f);

  fade->SetStartDistance(40.0f);
  fade->PrepareMaterial();
  EXPECT_FLOAT_EQ(m.GetFloat("_DistanceOffset"), 40.0f);
}

TEST_F(FadeToSkyboxParametersTest, NoCubeMapSkyMeansNothingToFadeInto) {
  EXPECT_TRUE(FadeToSkybox::CheckSkybox());
  // Neither a plain lit material nor a null sky passes the check, and with the lit one
  // PrepareMaterial returns false.
  RenderSettings::skybox = Material::Lit();
  EXPECT_FALSE(FadeToSkybox::CheckSkybox());
  EXPECT_FALSE(fade->PrepareMaterial());
  RenderSettings::skybox = nullptr;
  EXPECT_FALSE(FadeToSkybox::CheckSkybox());
}

TEST_F(FadeToSkyboxParametersTest, CornerRaysReachTheFarPlaneCorners) {
  camera->fieldOfView = 90.0f;
  camera->aspectOverride = 2.0f;
  camera->nearClipPlane = 1.0f;
  camera->farClipPlane = 100.0f;
  camera->transform().SetRotation(glm::angleAxis(90.0f * kDegToRad, kUp));  // looking along +x
  const auto rays = FadeToSkybox::FrustumCornerRays(*camera);
  // Forward +x, right -z, up +y; at the far plane the half height is 100 and the half width 200.
  const vec3 expected[4] = {{100, -100, 200}, {100, -100, -200}, {100, 100, -200}, {100, 100, 200}};
  // The order is bottom left, bottom right, top right, top left. The tangent of half the 90 degree
  // view is 1, so the half height is 100 * 1 and the aspect of 2 doubles it for the width.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::distance(rays[size_t(i)], expected[i]), 0.0f, 1e-2f) << i;
  }
}

}  // namespace
