#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/gtx/string_cast.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/bloom_effect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/render_fixture.h"
#include "engine/render/renderers.h"
#include "engine/render/scene_fixture.h"
#include "engine/render/sky.h"
#include "engine/render/trail_renderer.h"

namespace {

using engine::Color;
using engine::vec3;

class RendererTest : public test::SceneTest {};

// How a scene is drawn: a camera looking along +z sees an object on its right on the right of
// the picture and an object above it at the top, in the colours of their materials.
TEST_F(RendererTest, CameraLooksAlongForwardWithRightOnTheRight) {
  MakeCamera({0, 0, -10});
  Box("Right", {3, 0, 0}, {1, 0, 0, 1});
  Box("Left", {-3, 0, 0}, {0, 0, 1, 1});
  Box("Up", {0, 2, 0}, {0, 1, 0, 1});
  Box("Behind", {0, 0, -20}, {1, 1, 1, 1});
  const test::Picture shot = Shot();
  auto* camera = engine::Camera::main();
  const auto at = [&](const vec3& world) {
    const vec3 p = camera->WorldToScreenPoint(world, {kWidth, kHeight});
    return shot.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  EXPECT_TRUE(Near(at({3, 0, 0}), {1, 0, 0}));
  EXPECT_TRUE(Near(at({-3, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(at({0, 2, 0}), {0, 1, 0}));
  EXPECT_GT(camera->WorldToScreenPoint({3, 0, 0}, {kWidth, kHeight}).x, kWidth * 0.5f);
  EXPECT_GT(camera->WorldToScreenPoint({0, 2, 0}, {kWidth, kHeight}).y, kHeight * 0.5f);
  EXPECT_TRUE(Near(shot.At(5, 5), {0, 0, 0})) << "background";
  // Three boxes and the copy of the picture to the screen; the box behind the camera is skipped.
  EXPECT_EQ(renderer->drawCallsLastFrame(), 4);
}

// The scene fog of the three modes, as the lit and unlit shaders apply it: a white box 20 units
// away under black fog keeps the fraction of its colour the mode's formula gives.
TEST_F(RendererTest, FogModesFollowTheirFormulas) {
  struct Case {
    engine::FogMode mode;
    float density, start, end;
    float expected;
  };
  const Case cases[] = {
      {engine::FogMode::Linear, 0.0f, 10.0f, 30.0f, 0.5f},
      {engine::FogMode::Linear, 0.0f, 15.0f, 15.0f, 0.0f},  // start = end, nearer: all fog
      {engine::FogMode::Linear, 0.0f, 25.0f, 25.0f, 1.0f},  // start = end, farther: none
      {engine::FogMode::Exponential, 0.05f, 0, 0, std::exp(-1.0f)},
      {engine::FogMode::ExponentialSquared, 0.035f, 0, 0, std::exp(-0.49f)},
  };
  MakeCamera({0, 0, 0}, {0, 0, 0, 1});
  Box("White", {0, 0, 20.5f}, {1, 1, 1, 1});
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = {0, 0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine::RenderSettings::fogMode = c.mode;
    engine::RenderSettings::fogDensity = c.density;
    engine::RenderSettings::fogStartDistance = c.start;
    engine::RenderSettings::fogEndDistance = c.end;
    const vec3 centre = Shot().At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre.x, c.expected, 0.015f);
  }
}

// The frame follows the drawable size from frame to frame; a minimised window (no pixels)
// keeps the last frame.
TEST_F(RendererTest, FrameFollowsTheDrawableSize) {
  glm::ivec2 size(200, 100);
  auto& resizing =
      engine.AddSystem(std::make_unique<engine::RenderSystem>([&size] { return size; }, false));
  MakeCamera();
  Frame();
  EXPECT_EQ(resizing.frame()->width(), 200);
  EXPECT_EQ(resizing.frame()->height(), 100);
  size = {0, 0};
  Frame();
  EXPECT_EQ(resizing.frame()->width(), 200);
  size = {120, 80};
  Frame();
  EXPECT_EQ(resizing.frame()->width(), 120);
  EXPECT_EQ(resizing.ReadFrame().size(), 120u * 80u * 4u);
}

// A skinned-mesh renderer draws the mesh it holds, and swapping the mesh swaps the shape; a
// disabled renderer draws nothing.
TEST_F(RendererTest, SkinnedMeshRendererDrawsTheMeshItHolds) {
  MakeCamera({0, 0, -10});
  engine::SceneObject& object = Create("Prop");
  auto& skinned = object.AddComponent<engine::SkinnedMeshRenderer>();
  auto material = engine::Material::Create("Unlit");
  material->SetColor({1, 0, 1, 1});
  skinned.SetSharedMaterial(material);
  skinned.sharedMesh = engine::Mesh::Box(vec3(6.0f));
  const vec3 magenta(1, 0, 1);
  const int cx = kWidth / 2, cy = kHeight / 2, offset = kHeight / 4;
  test::Picture shot = Shot();
  EXPECT_TRUE(Near(shot.At(cx, cy), magenta));
  EXPECT_TRUE(Near(shot.At(cx + offset, cy), magenta));
  skinned.sharedMesh = engine::Mesh::Sphere(0.5f);
  shot = Shot();
  EXPECT_TRUE(Near(shot.At(cx, cy), magenta));
  EXPECT_TRUE(Near(shot.At(cx + offset, cy), {0, 0, 0}));
  skinned.SetEnabled(false);
  shot = Shot();
  EXPECT_TRUE(Near(shot.At(cx, cy), {0, 0, 0}));
}

// Every procedural shape is a closed, outward-facing surface: each triangle's stored normal is
// its counter-clockwise normal, and the area-weighted normals cancel out.
TEST(MeshTest, ShapesAreClosedAndFaceOutwards) {
  const std::vector<std::pair<const char*, std::shared_ptr<engine::Mesh>>> shapes = {
      {"box", engine::Mesh::Box()},
      {"split box", engine::Mesh::Box({14.0f, 1.2f, 60.0f}, 16.0f)},
      {"sphere", engine::Mesh::Sphere(0.5f, 10, 6)},
      {"cylinder", engine::Mesh::Cylinder(0.5f, 2.0f, 7)},
      {"capsule", engine::Mesh::Capsule(0.5f, 2.0f, 8, 4)},
      {"cone", engine::Mesh::Cone(0.5f, 1.0f, 5)},
      {"torus", engine::Mesh::Torus(1.0f, 0.3f, 12, 6)},
  };
  for (const auto& [name, mesh] : shapes) {
    SCOPED_TRACE(name);
    ASSERT_GT(mesh->triangleCount(), 4u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    const vec3 centre = mesh->bounds().center();
    vec3 sum(0.0f);
    float area = 0.0f;
    int inward = 0;
    for (size_t i = 0; i < mesh->positions.size(); i += 3) {
      const vec3 a = mesh->positions[i], b = mesh->positions[i + 1], c = mesh->positions[i + 2];
      const vec3 cross = glm::cross(b - a, c - a);
      EXPECT_GT(glm::dot(glm::normalize(cross), mesh->normals[i]), 0.999f);
      sum += cross;
      area += glm::length(cross);
      if (std::string(name) != "torus" && glm::dot(cross, (a + b + c) / 3.0f - centre) < 0.0f)
        ++inward;
    }
    EXPECT_LT(glm::length(sum), 1e-3f * area);
    EXPECT_EQ(inward, 0);
  }
}

// A box split into cells keeps its size, has no cell longer than asked, and its sides meet corner
// to corner: every edge is run once each way, by the two triangles beside it (an edge that met a
// corner halfway along would leave a crack a pixel wide).
TEST(MeshTest, SplitBoxMeetsCornerToCorner) {
  const auto box = engine::Mesh::Box({14.0f, 1.2f, 60.0f}, 16.0f);
  EXPECT_EQ(box->bounds().size(), vec3(14.0f, 1.2f, 60.0f));
  EXPECT_LE(box->longestEdge(), std::sqrt(2.0f) * 16.0f);
  EXPECT_GT(box->triangleCount(), engine::Mesh::Box()->triangleCount());
  std::map<std::array<float, 6>, int> edges;  // from, to: how many triangles run it that way
  const auto& p = box->positions;
  for (size_t i = 0; i < p.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) {
      const vec3 &a = p[i + k], &b = p[i + (k + 1) % 3];
      ++edges[{a.x, a.y, a.z, b.x, b.y, b.z}];
    }
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1);
    const auto back = edges.find({edge[3], edge[4], edge[5], edge[0], edge[1], edge[2]});
    EXPECT_TRUE(back != edges.end() && back->second == 1);
  }
}

// A height field spans its size from the object's origin, and a height of 1 is at size.y.
TEST(MeshTest, HeightFieldSpansItsSize) {
  std::vector<float> heights(4 * 3, 0.0f);
  heights[5] = 1.0f;
  const auto terrain =
      engine::Mesh::HeightField(heights, 4, 3, {30, 10, 20}, [](const vec3&, const vec3& n) {
        return n.y > 0.99f ? Color{0, 1, 0, 1} : Color{0.5f, 0.5f, 0.5f, 1};
      });
  const engine::Bounds b = terrain->bounds();
  EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.x, 30.0f, 1e-4f);
  EXPECT_NEAR(b.max.z, 20.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 10.0f, 1e-4f);
  for (const vec3& n : terrain->normals) EXPECT_GT(n.y, 0.0f) << "terrain faces up";
  const auto green = std::count(terrain->colors.begin(), terrain->colors.end(), Color{0, 1, 0, 1});
  EXPECT_GT(green, 0) << "flat faces";
  EXPECT_LT(static_cast<size_t>(green), terrain->colors.size())
      << "faces on the slopes of the bump";
}

// Records the global fog switch each time its camera's screen effect runs, and passes the
// picture through.
class FogProbe : public engine::Component, public engine::PostProcess {
 public:
  std::vector<bool>* seen = nullptr;
  void OnRenderImage(engine::Camera&, engine::RenderTexture& source,
                     engine::RenderTexture& destination) override {
    seen->push_back(engine::RenderSettings::fog);
    engine::Graphics::Blit(source, destination);
  }
};

// Switches the fog for its own camera only, as a level's fog setting does.
class FogSwitch : public engine::Component, public engine::CameraHook {
 public:
  bool enableFog = false;
  bool previous = false;
  std::vector<std::string>* journal = nullptr;
  void OnPreRender(engine::Camera&) override {
    previous = engine::RenderSettings::fog;
    engine::RenderSettings::fog = enableFog;
    journal->push_back("pre");
  }
  void OnPostRender(engine::Camera&) override {
    engine::RenderSettings::fog = previous;
    journal->push_back("post");
  }
};

// Cameras draw in depth order; a camera's hooks bracket its drawing and its screen effects, so
// a fog switch on one camera leaves the fog on for the others. A pass-through effect keeps the
// picture, and a second camera that clears only depth draws over the first.
TEST_F(RendererTest, CameraHooksBracketDrawingAndEffects) {
  engine::RenderSettings::fog = true;
  std::vector<bool> seenFirst, seenSecond;
  std::vector<std::string> journal;
  engine::Camera& second = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  second.depth = 1;
  second.clearFlags = engine::CameraClear::DepthOnly;
  second.sceneObject().AddComponent<FogProbe>().seen = &seenSecond;
  engine::Camera& first = MakeCamera({0, 0, -10}, {0.2f, 0.4f, 0.6f, 1});
  FogSwitch& fogSwitch = first.sceneObject().AddComponent<FogSwitch>();
  fogSwitch.journal = &journal;
  first.sceneObject().AddComponent<FogProbe>().seen = &seenFirst;
  Box("Centre", {0, 0, 0}, {1, 1, 0, 1});

  const test::Picture shot = Shot();
  EXPECT_EQ(seenFirst, std::vector<bool>{false});
  EXPECT_EQ(seenSecond, std::vector<bool>{true});
  EXPECT_EQ(journal, (std::vector<std::string>{"pre", "post"}));
  EXPECT_TRUE(engine::RenderSettings::fog);
  EXPECT_TRUE(Near(shot.At(4, 4), {0.2f, 0.4f, 0.6f}, 0.02f))
      << "the first camera's background shows through";
  EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), {1, 1, 0}));
}

// The fade-to-sky fog as a screen effect would drive it: the material made from the engine's
// shader gets the sky and fog parameters and the four far-plane corner rays, and a far white
// box dissolves into the sky seen behind it while a near one stays white.
class FadeToSky : public engine::Component, public engine::PostProcess {
 public:
  float density = 0.0f;
  float startDistance = 0.0f;
  void OnRenderImage(engine::Camera& camera, engine::RenderTexture& source,
                     engine::RenderTexture& destination) override {
    if (!_material)
      _material = std::make_shared<engine::Material>(engine::Shader::Find("Hidden/FadeToSkybox"));
    auto& sky = *engine::RenderSettings::skybox;
    _material->SetFloat("_DistanceOffset", startDistance);
    _material->SetFloat("_Density", density * 1.2011224f);
    _material->DisableKeyword("FOG_EXP");
    _material->EnableKeyword("FOG_EXP2");
    _material->EnableKeyword("RADIAL_DIST");
    _material->SetTexture("_SkyCubemap", sky.GetTexture("_Tex"));
    _material->SetColor("_SkyTint", sky.GetColor("_Tint"));
    _material->SetFloat("_SkyExposure", sky.GetFloat("_Exposure"));
    _material->SetFloat("_SkyRotation", sky.GetFloat("_Rotation"));
    const float n = camera.nearClipPlane, f = camera.farClipPlane;
    const float t = std::tan(camera.fieldOfView * 0.017453292f * 0.5f);
    const engine::Transform& tr = camera.transform();
    const vec3 toRight = tr.right() * n * t * camera.aspect(), toTop = tr.up() * n * t;
    const vec3 centre = tr.forward() * n;
    const vec3 tl = centre - toRight + toTop, trc = centre + toRight + toTop;
    const vec3 br = centre + toRight - toTop, bl = centre - toRight - toTop;
    const float s = glm::length(tl) * f / n;
    engine::Graphics::SetRenderTarget(destination);
    _material->SetTexture("_MainTex", source.colorTexture());
    engine::Graphics::DrawScreenQuad(*_material,
                                     {{{{0, 0, 0.1f}, {0, 0}, glm::normalize(bl) * s},
                                       {{1, 0, 0.1f}, {1, 0}, glm::normalize(br) * s},
                                       {{1, 1, 0.1f}, {1, 1}, glm::normalize(trc) * s},
                                       {{0, 1, 0.1f}, {0, 1}, glm::normalize(tl) * s}}});
  }

 private:
  std::shared_ptr<engine::Material> _material;
};

// A sky's cube map is painted when it is first drawn, not when its material is made, and lets its
// faces go once they are on the GPU; they are painted again, the same, when needed once more.
TEST_F(RendererTest, SkyIsPaintedWhenFirstDrawn) {
  engine::GradientSky sky;
  sky.faceSize = 16;
  int paints = 0;
  const auto cube = engine::Texture::CubeMadeOnUse(16, [&] {
    ++paints;
    return sky.PaintFaces();
  });
  engine::RenderSettings::skybox = engine::Material::Create("Skybox/Cubemap");
  engine::RenderSettings::skybox->SetTexture("_Tex", cube);
  engine::Camera& camera = MakeCamera({0, 0, 0});
  camera.clearFlags = engine::CameraClear::Skybox;
  EXPECT_EQ(paints, 0);
  const test::Picture first = Shot(2);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(cube->holdsPixels());
  EXPECT_GT(first.LumaSpread(), 0.0f) << "the sky is drawn";

  engine::gl::SetContextAlive(false);
  engine::gl::SetContextAlive(true);
  EXPECT_EQ(Shot(2).rgba, first.rgba);
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(cube->pixels(4), sky.GenerateCubemap()->pixels(4));
  EXPECT_EQ(paints, 3);
  EXPECT_FALSE(sky.CreateMaterial()->GetTexture("_Tex")->holdsPixels()) << "not painted yet";
}

// A picture made on use is painted when it is read or uploaded, not before, lets its pixels go
// once uploaded, and becomes an ordinary texture when it is edited.
TEST_F(RendererTest, PictureMadeOnUseIsPaintedWhenNeeded) {
  int paints = 0;
  const auto picture = engine::Texture::MadeOnUse(2, 1, [&] {
    ++paints;
    return std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255};
  });
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(picture->pixels()[4], 40);
  EXPECT_EQ(paints, 1);
  picture->Bind(0);
  EXPECT_FALSE(picture->holdsPixels());
  EXPECT_EQ(paints, 1) << "uploaded what the read had painted";
  const uint8_t red[4] = {255, 0, 0, 255};
  picture->UpdateRegion(1, 0, 1, 1, red);
  EXPECT_EQ(paints, 2);
  picture->Bind(0);
  EXPECT_TRUE(picture->holdsPixels()) << "an edited picture keeps its pixels";
  EXPECT_EQ(picture->pixels()[0], 10);
  EXPECT_EQ(picture->pixels()[4], 255);
}

TEST_F(RendererTest, FadeToSkyDissolvesFarObjectsIntoTheSky) {
  engine::GradientSky sky;
  sky.cloudCover = 0.0f;
  sky.faceSize = 32;
  engine::RenderSettings::skybox = sky.CreateMaterial();
  ASSERT_TRUE(engine::RenderSettings::skybox->HasTexture("_Tex"));
  engine::Camera& camera = MakeCamera({0, 0, 0});
  camera.clearFlags = engine::CameraClear::Skybox;
  camera.farClipPlane = 500.0f;
  FadeToSky& fade = camera.sceneObject().AddComponent<FadeToSky>();
  Box("Near", {-2, 0, 8}, {1, 1, 1, 1});
  engine::SceneObject& far = Box("Far", {60, 30, 300}, {1, 1, 1, 1}, 40.0f);

  const auto pixel = [&](const vec3& world) {
    const vec3 p = camera.WorldToScreenPoint(world, {kWidth, kHeight});
    return glm::ivec2(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  const glm::ivec2 nearPixel = pixel({-2, 0, 8}), farPixel = pixel({60, 30, 300});
  fade.density = 0.0f;
  test::Picture shot = Shot();
  EXPECT_TRUE(Near(shot.At(farPixel.x, farPixel.y), {1, 1, 1})) << "no fog: the far box is white";

  fade.density = 0.02f;
  shot = Shot();
  EXPECT_TRUE(Near(shot.At(nearPixel.x, nearPixel.y), {1, 1, 1}, 0.1f))
      << "the near box stays white";
  const vec3 fogged = shot.At(farPixel.x, farPixel.y);
  const vec3 skyTop = shot.At(kWidth / 2, 3);
  far.SetActive(false);
  shot = Shot();
  EXPECT_TRUE(Near(fogged, shot.At(farPixel.x, farPixel.y), 0.03f))
      << "the far box is the sky behind it: " << glm::to_string(fogged) << " vs "
      << glm::to_string(shot.At(farPixel.x, farPixel.y));
  EXPECT_TRUE(Near(skyTop, shot.At(kWidth / 2, 3), 0.01f)) << "the sky itself is unchanged";
}

// Records the size of the picture a camera's effects get.
class SizeProbe : public engine::Component, public engine::PostProcess {
 public:
  glm::ivec2 seen{0};
  const engine::RenderSystem* renderer = nullptr;
  size_t heldWhileDrawing = 0;  // the renderer's image bytes as the picture went through
  void OnRenderImage(engine::Camera&, engine::RenderTexture& source,
                     engine::RenderTexture& destination) override {
    seen = {source.width(), source.height()};
    if (renderer != nullptr) heldWhileDrawing = renderer->imageBytes();
    engine::Graphics::Blit(source, destination);
  }
};

// Pictures of a new size are not made beside the last size's: those go first.
TEST_F(RendererTest, PicturesOfANewSizeAreNotMadeBesideTheOldOnes) {
  engine::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  Box("Centre", {0, 0, 0}, {1, 0, 0, 1});
  SizeProbe& probe = camera.sceneObject().AddComponent<SizeProbe>();
  probe.renderer = renderer;
  Frames(2);
  const size_t fullSize = probe.heldWhileDrawing;
  for (const float scale : {0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    renderer->backdropScale = scale;
    Frames(1);
    EXPECT_EQ(probe.seen.x, static_cast<int>(kWidth * scale));
    EXPECT_LE(probe.heldWhileDrawing, fullSize);
  }
}

// A backdrop scale draws the cameras' picture smaller, on top of the low quality's, and the
// frame still shows it over its whole size.
TEST_F(RendererTest, BackdropScaleDrawsTheCamerasSmaller) {
  engine::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  SizeProbe& probe = camera.sceneObject().AddComponent<SizeProbe>();
  Box("Centre", {0, 0, 0}, {1, 0, 0, 1});
  struct Case {
    engine::RenderQuality quality;
    float scale;
    glm::ivec2 picture;
  };
  for (const Case c : {Case{engine::RenderQuality::Medium, 1.0f, {kWidth, kHeight}},
                       Case{engine::RenderQuality::Medium, 0.5f, {kWidth / 2, kHeight / 2}},
                       Case{engine::RenderQuality::Low, 0.5f, {kWidth * 3 / 8, kHeight * 3 / 8}}}) {
    SCOPED_TRACE(c.scale);
    renderer->quality = c.quality;
    renderer->backdropScale = c.scale;
    const test::Picture shot = Shot();
    EXPECT_EQ(probe.seen, c.picture);
    EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), {1, 0, 0}));
    EXPECT_TRUE(Near(shot.At(3, 3), {0, 0, 1})) << "the picture covers the frame";
    EXPECT_TRUE(Near(shot.At(kWidth - 3, kHeight - 3), {0, 0, 1}));
  }
}

// The fast quality leaves bloom's glow out: the dark around a bright box stays dark there, while
// the default quality spreads the glow over it.
TEST_F(RendererTest, TheFastQualityGoesWithoutTheGlow) {
  engine::Camera& camera = MakeCamera({0, 0, -10}, {0.1f, 0.1f, 0.1f, 1});
  auto& bloom = camera.sceneObject().AddComponent<engine::BloomEffect>();
  bloom.intensity = 1.0f;
  bloom.threshold = 0.5f;
  Box("Bright", {0, 0, 0}, {1, 1, 1, 1}, 1.0f);
  // Beside the box, a little way out: within the glow's reach, clear of the box's own edge.
  const vec3 beside = camera.WorldToScreenPoint({0.9f, 0, 0}, {kWidth, kHeight});
  const auto near = [&](engine::RenderQuality quality) {
    renderer->quality = quality;
    return Shot().At(static_cast<int>(beside.x), kHeight - 1 - static_cast<int>(beside.y));
  };
  const vec3 glowing = near(engine::RenderQuality::Medium);
  const vec3 fast = near(engine::RenderQuality::Low);
  EXPECT_TRUE(Near(fast, {0.1f, 0.1f, 0.1f}, 0.02f)) << fast.r;
  EXPECT_GT(glowing.r, fast.r + 0.03f);
}

// A mesh that lets its arrays go once uploaded keeps drawing from its GPU copy, keeps its bounds
// and triangle count, and has its arrays made again (once) when a new GL context needs them.
TEST_F(RendererTest, MeshWithoutArraysDrawsFromItsGpuCopy) {
  MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  engine::SceneObject& box = Box("Box", {2, 0, 0}, {1, 0, 0, 1}, 2.0f);
  engine::Mesh& mesh = *box.GetComponent<engine::MeshFilter>()->mesh;
  const engine::Bounds bounds = mesh.bounds();
  const size_t triangles = mesh.triangleCount();
  int rebuilds = 0;
  mesh.ReleaseArraysOnceUploaded([&](engine::Mesh& m) {
    ++rebuilds;
    m.positions = engine::Mesh::Box(vec3(2.0f))->positions;
  });
  const test::Picture before = Shot(2);
  EXPECT_TRUE(mesh.arraysReleased());
  EXPECT_TRUE(mesh.positions.empty());
  EXPECT_EQ(mesh.bounds().max, bounds.max);
  EXPECT_EQ(mesh.triangleCount(), triangles);
  EXPECT_EQ(rebuilds, 0) << "the first upload had the arrays";

  // A new context: every GPU copy is made again.
  engine::gl::SetContextAlive(false);
  engine::gl::SetContextAlive(true);
  const test::Picture after = Shot(2);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(mesh.positions.empty());
  EXPECT_EQ(after.rgba, before.rgba);
  EXPECT_TRUE(Near(after.At(kWidth / 2 + 30, kHeight / 2), {1, 0, 0}));
}

// Images no longer drawn do not stay: the smaller pictures of a menu's backdrop go as soon as the
// cameras draw at full size, an effect's scratch image a while after the effect is switched off,
// and the kept backdrop as soon as the world is drawn without it.
TEST_F(RendererTest, ImagesNoLongerDrawnAreLetGo) {
  engine::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  Box("Centre", {0, 0, 0}, {1, 0, 0, 1});
  constexpr int kLetGo = static_cast<int>(engine::RenderSystem::kKeepUnusedImageFrames) + 2;
  Frames(2);
  const size_t fullSize = renderer->imageBytes();
  EXPECT_GT(fullSize, 0u);

  renderer->backdropScale = 0.5f;
  Frames(1);
  EXPECT_LT(renderer->imageBytes(), fullSize) << "the full-size picture went at once";
  renderer->backdropScale = 1.0f;
  Frames(1);
  EXPECT_EQ(renderer->imageBytes(), fullSize) << "and the smaller one too";

  SizeProbe& effect = camera.sceneObject().AddComponent<SizeProbe>();
  Frames(2);
  const size_t withEffect = renderer->imageBytes();
  EXPECT_GT(withEffect, fullSize);
  effect.SetEnabled(false);
  Frames(3);
  EXPECT_EQ(renderer->imageBytes(), withEffect) << "kept a while: the effect may come back";
  Frames(kLetGo);
  EXPECT_EQ(renderer->imageBytes(), fullSize);

  renderer->redrawOnChange = true;
  engine::Time::SetTimeScale(0.0f);
  Frames(kLetGo);
  EXPECT_EQ(renderer->imageBytes(), fullSize + size_t{kWidth} * kHeight * 4)
      << "a still world keeps its backdrop however long it stays still";
  renderer->redrawOnChange = false;
  engine::Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(renderer->imageBytes(), fullSize);
  EXPECT_TRUE(Near(Shot().At(kWidth / 2, kHeight / 2), {1, 0, 0}));
}

// The UI is drawn over the cameras in screen pixels from the top-left corner, clipped to its
// clip rectangles, with text from the real font.
TEST_F(RendererTest, UiDrawsOverTheSceneInScreenPixels) {
  MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  const int drawer = engine::UiPainter::AddDrawer([](engine::UiPainter& ui) {
    EXPECT_EQ(ui.screenSize(), engine::vec2(kWidth, kHeight));
    ui.FillRect({0, 0, 40, 30}, {1, 0, 0, 1});
    ui.PushClip({100, 0, 20, 200});
    ui.FillRect({80, 0, 80, 50}, {0, 1, 0, 1});
    ui.PopClip();
    engine::TextStyle style;
    style.size = 32;
    ui.DrawText("HI", {200, 100, 100, 60}, style);
  });
  const test::Picture shot = Shot();
  engine::UiPainter::RemoveDrawer(drawer);
  EXPECT_TRUE(Near(shot.At(5, 5), {1, 0, 0}));
  EXPECT_TRUE(Near(shot.At(45, 5), {0, 0, 0}));
  EXPECT_TRUE(Near(shot.At(110, 10), {0, 1, 0}));
  EXPECT_TRUE(Near(shot.At(90, 10), {0, 0, 0})) << "clipped away";
  EXPECT_GT(test::Picture::Luma(shot.Mean(200, 100, 260, 140)), 0.1f) << "text drawn";
  EXPECT_TRUE(Near(shot.Mean(200, 150, 300, 180), {0, 0, 0}));
}

// Transparent renderers: a sprite square in its colour, a trail behind a moving object (gone
// once cleared), and 3D text, in front of the camera.
TEST_F(RendererTest, SpritesTrailsAndTextDraw) {
  MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  engine::SceneObject& square = Create("Square");
  square.transform().SetPosition({-4, 0, 0});
  auto& sprite = square.AddComponent<engine::SpriteRenderer>();
  sprite.size = {2, 2};
  sprite.color = {0, 1, 0, 1};

  // Two pictures sharing one material each show their own texture.
  const uint8_t redPixel[4] = {255, 0, 0, 255}, bluePixel[4] = {0, 0, 255, 255};
  auto shared = engine::Material::Create("Sprites/Default");
  for (const auto& [x, pixel] : {std::pair{-4.0f, redPixel}, std::pair{-1.5f, bluePixel}}) {
    engine::SceneObject& picture = Create("Picture");
    picture.transform().SetPosition({x, 2.5f, 0});
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = engine::Sprite::FromTexture(engine::Texture::FromRGBA(1, 1, pixel), 0.5f);
    renderer.SetSharedMaterial(shared);
  }

  engine::SceneObject& mover = Create("Mover");
  auto& trail = mover.AddComponent<engine::TrailRenderer>();
  trail.time = 5.0f;
  trail.startWidth = trail.endWidth = 0.5f;
  trail.startColor = trail.endColor = {1, 1, 1, 1};
  for (int i = 0; i <= 10; ++i) {
    mover.transform().SetPosition({1.0f + 0.3f * static_cast<float>(i), -2.0f, 0});
    Frame();
  }
  engine::SceneObject& label = Create("Label");
  label.transform().SetPosition({3.0f, 2.5f, 0});
  auto& text = label.AddComponent<engine::TextMesh>();
  text.text = "TOWN";
  text.characterSize = 1.2f;
  text.color = {1, 0.5f, 0, 1};

  test::Picture shot = Shot();
  auto* camera = engine::Camera::main();
  const auto at = [&](const vec3& world) {
    const vec3 p = camera->WorldToScreenPoint(world, {kWidth, kHeight});
    return shot.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  EXPECT_TRUE(Near(at({-4, 0, 0}), {0, 1, 0}));
  EXPECT_TRUE(Near(at({-4, 2.5f, 0}), {1, 0, 0}));
  EXPECT_TRUE(Near(at({-1.5f, 2.5f, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(at({2.5f, -2.0f, 0}), {1, 1, 1}));
  engine::Bounds b = text.mesh().bounds();
  EXPECT_NEAR(b.center().x, 0.0f, 0.1f) << "centred on its object";
  b = engine::Bounds{b.min + vec3(3.0f, 0, 0), b.max + vec3(3.0f, 0, 0)};
  EXPECT_GT(b.size().x, 2.0f * text.characterSize);
  const vec3 p0 = camera->WorldToScreenPoint({b.min.x, 2.5f + b.min.y, 0}, {kWidth, kHeight});
  const vec3 p1 = camera->WorldToScreenPoint({b.max.x, 2.5f + b.max.y, 0}, {kWidth, kHeight});
  const vec3 textMean = shot.Mean(static_cast<int>(p0.x), kHeight - static_cast<int>(p1.y),
                                  static_cast<int>(p1.x), kHeight - static_cast<int>(p0.y));
  EXPECT_GT(textMean.x, 0.15f);
  EXPECT_LT(textMean.z, 0.05f);

  trail.Clear();
  trail.emitting = false;
  shot = Shot();
  EXPECT_TRUE(Near(at({2.5f, -2.0f, 0}), {0, 0, 0}));
}

}  // namespace
