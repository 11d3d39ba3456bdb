#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sky.h"
#include "population/fade_to_skybox.h"

namespace {

using namespace engine;

bool Near(const vec3& a, const vec3& b, float tolerance) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), vec3(tolerance)));
}

// The effect on a real camera: far scenery dissolves into the sky seen behind it, near scenery
// keeps its colour, and with no cube-map sky the picture passes through untouched.
class FadeToSkyboxRenderTest : public test::RenderTest {
 protected:
  SceneObject& Box(const std::string& name, const vec3& position, float size) {
    SceneObject& box = Create(name);
    box.transform().SetPosition(position);
    box.transform().SetLocalScale(vec3(size));
    box.AddComponent<MeshFilter>().mesh = Mesh::Box();
    auto material = Material::Create("Unlit");
    material->SetColor(Color(1, 1, 1, 1));
    box.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return box;
  }

  // A camera at the origin looking along +z into a cube-map sky, with the scene's fog of `mode`.
  Camera& FoggedCamera(FogMode mode, float density) {
    GradientSky sky;
    sky.cloudCover = 0.0f;
    sky.faceSize = 32;
    RenderSettings::skybox = sky.CreateMaterial();
    RenderSettings::fogMode = mode;
    RenderSettings::fogDensity = density;
    Camera& camera = MakeCamera({0, 0, 0});
    camera.clearFlags = CameraClear::Skybox;
    camera.farClipPlane = 500.0f;
    return camera;
  }

  glm::ivec2 Pixel(const Camera& camera, const vec3& world) const {
    const vec3 p = camera.WorldToScreenPoint(world, {kWidth, kHeight});
    return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
  }
};

TEST_F(FadeToSkyboxRenderTest, FarScenerySinksIntoTheSkyBehindIt) {
  Camera& camera = FoggedCamera(FogMode::ExponentialSquared, 0.02f);
  camera.sceneObject().AddComponent<FadeToSkybox>().SetUseRadialDistance(true);
  Box("Near", {-2, 0, 8}, 1.0f);
  SceneObject& far = Box("Far", {60, 30, 300}, 40.0f);

  const glm::ivec2 nearPixel = Pixel(camera, {-2, 0, 8});
  const glm::ivec2 farPixel = Pixel(camera, {60, 30, 300});
  test::Picture shot = Shot();
  EXPECT_TRUE(Near(shot.At(nearPixel.x, nearPixel.y), {1, 1, 1}, 0.1f));
  const vec3 fogged = shot.At(farPixel.x, farPixel.y);
  far.SetActive(false);
  shot = Shot();
  EXPECT_TRUE(Near(fogged, shot.At(farPixel.x, farPixel.y), 0.03f))
      << glm::to_string(fogged) << " vs the sky "
      << glm::to_string(shot.At(farPixel.x, farPixel.y));
}

// The fog drawn as a pass of its own, as a chain without the merged pass would: the reference
// the merged fog must match.
class SeparateFogPass : public Component, public PostProcess {
 public:
  FadeToSkybox* fog = nullptr;
  void OnRenderImage(Camera& camera, RenderTexture& source, RenderTexture& destination) override {
    fog->OnRenderImage(camera, source, destination);
  }
};

// The renderer applies the fog inside its composite pass or, when it hides the far plane, in the
// scene's shaders, bloom's glow taken from the fogged picture and the sky behind from a
// quarter-size picture of it: the same picture as the fog's own pass followed by bloom and
// colour correction, with that quarter-size pass in place of a full-size one.
TEST_F(FadeToSkyboxRenderTest, MergedFogMatchesItsOwnPassUnderBloomAndCorrection) {
  Camera& camera = FoggedCamera(FogMode::Exponential, 0.01f);
  SceneObject& eye = camera.sceneObject();
  FadeToSkybox& merged = eye.AddComponent<FadeToSkybox>();
  merged.SetStartDistance(5.0f);
  SeparateFogPass& separate = eye.AddComponent<SeparateFogPass>();
  separate.fog = &merged;
  BloomEffect& bloom = eye.AddComponent<BloomEffect>();
  bloom.intensity = 1.5f;
  bloom.threshold = 0.3f;
  eye.AddComponent<ColorCorrectionEffect>().saturation = 0.6f;
  // Bright boxes near and far: the far ones sink into the sky, and their glow with them.
  Box("Near", {-2, -1, 8}, 1.5f);
  Box("Mid", {8, 3, 60}, 12.0f);
  Box("Far", {-40, 10, 250}, 50.0f);

  // A thin fog that lets the far plane through is applied in the composite; a dense one that
  // hides it, in the scene's own shaders at each pixel, with the sky painted where nothing stands.
  for (const float density : {0.01f, 0.03f}) {
    SCOPED_TRACE(density);
    RenderSettings::fogDensity = density;
    merged.SetEnabled(true);
    separate.SetEnabled(false);
    const test::Picture mergedShot = Shot();
    const int mergedDraws = renderer->drawCallsLastFrame();
    merged.SetEnabled(false);
    separate.SetEnabled(true);
    const test::Picture separateShot = Shot();
    EXPECT_LE(mergedDraws, renderer->drawCallsLastFrame());

    ASSERT_EQ(mergedShot.rgba.size(), separateShot.rgba.size());
    int off = 0, worst = 0;
    for (size_t i = 0; i < mergedShot.rgba.size(); ++i) {
      const int d = std::abs(static_cast<int>(mergedShot.rgba[i]) - separateShot.rgba[i]);
      worst = std::max(worst, d);
      if (d > 1) ++off;
    }
    // The separate pass rounds the fogged picture to 8 bits on the way: one step either way.
    // Where the glow's taps straddle a box's edge it may differ a little more, in a few pixels.
    EXPECT_LE(worst, 4);
    EXPECT_LT(off, static_cast<int>(mergedShot.rgba.size()) / 200);
    // And there is fog to compare: without it the far box is another colour.
    const glm::ivec2 far = Pixel(camera, {-40, 10, 250});
    merged.SetEnabled(false);
    separate.SetEnabled(false);
    EXPECT_GT(glm::distance(mergedShot.At(far.x, far.y), Shot().At(far.x, far.y)), 0.05f);
  }
}

// Where the fog leaves nothing of the far plane, the sky is not drawn: the fog paints it in, the
// same as the sky drawn without fog. A thinner fog, which lets some of the far plane through,
// needs the sky drawn behind it.
TEST_F(FadeToSkyboxRenderTest, AFogThatHidesTheFarPlanePaintsTheSkyInstead) {
  Camera& camera = FoggedCamera(FogMode::ExponentialSquared, 0.0f);
  camera.backgroundColor = {1, 0, 1, 1};  // would show where neither drew
  FadeToSkybox& fade = camera.sceneObject().AddComponent<FadeToSkybox>();
  Box("Near", {0, 0, 8}, 1.0f);
  fade.SetEnabled(false);
  const test::Picture sky = Shot();
  fade.SetEnabled(true);
  struct Case {
    float density;
    bool skyDrawn;
  };
  int draws[2] = {0, 0};
  // 3 / (density * 1.2) against the far plane at 500.
  for (const Case c : {Case{0.02f, false}, Case{0.002f, true}}) {
    SCOPED_TRACE(c.density);
    RenderSettings::fogDensity = c.density;
    const test::Picture shot = Shot();
    draws[c.skyDrawn] = renderer->drawCallsLastFrame();
    for (const glm::ivec2 p : {glm::ivec2(3, 3), glm::ivec2(kWidth - 3, kHeight / 2),
                               glm::ivec2(kWidth / 2, kHeight - 3)}) {
      EXPECT_TRUE(Near(shot.At(p.x, p.y), sky.At(p.x, p.y), 2.5f / 255.0f))
          << glm::to_string(shot.At(p.x, p.y)) << " against the sky "
          << glm::to_string(sky.At(p.x, p.y));
    }
  }
  // Behind the dense fog the sky is painted once where nothing stands (the sky behind the
  // screen, copied at the far plane) instead of the sky box being drawn and then fogged over.
  EXPECT_LE(draws[false], draws[true]) << "no sky box drawn behind the dense fog";
}

TEST_F(FadeToSkyboxRenderTest, WithoutACubeMapSkyThePicturePassesThrough) {
  RenderSettings::skybox = nullptr;
  Camera& camera = MakeCamera({0, 0, 0}, {0.2f, 0.3f, 0.4f, 1});
  FadeToSkybox& fade = camera.sceneObject().AddComponent<FadeToSkybox>();
  Box("Near", {0, 0, 8}, 2.0f);
  Box("Far", {10, 5, 300}, 40.0f);
  fade.SetEnabled(false);
  const test::Picture plain = Shot();
  fade.SetEnabled(true);
  const test::Picture through = Shot();
  EXPECT_EQ(plain.rgba, through.rgba);
}

}  // namespace
