#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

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

  glm::ivec2 Pixel(const Camera& camera, const vec3& world) const {
    const vec3 p = camera.WorldToScreenPoint(world, {kWidth, kHeight});
    return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
  }
};

TEST_F(FadeToSkyboxRenderTest, FarScenerySinksIntoTheSkyBehindIt) {
  GradientSky sky;
  sky.cloudCover = 0.0f;
  sky.faceSize = 32;
  RenderSettings::skybox = sky.CreateMaterial();
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogDensity = 0.02f;
  Camera& camera = MakeCamera({0, 0, 0});
  camera.clearFlags = CameraClear::Skybox;
  camera.farClipPlane = 500.0f;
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
