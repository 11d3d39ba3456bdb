#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/components/bloom_effect.h"
#include "engine/core/scene.h"
#include "engine/render/render_fixture.h"
#include "engine/render/renderers.h"

namespace {

using engine::Color;
using engine::vec3;

// Copies of one mesh with one material go out as a single instanced draw; the picture must be
// the one separate draws give.
class BatchingTest : public test::RenderTest {
 protected:
  // A 4 x 3 grid of lit boxes, each turned and stretched its own way (so that a wrong model or
  // normal matrix shows), all with `mesh` when given, else each with a mesh of its own.
  std::vector<engine::SceneObject*> Grid(const std::shared_ptr<engine::Mesh>& mesh,
                                         const std::shared_ptr<engine::Material>& material) {
    std::vector<engine::SceneObject*> boxes;
    for (int i = 0; i < 12; ++i) {
      engine::SceneObject& box = Create("Box");
      box.transform().SetPosition({-4.5f + 3.0f * static_cast<float>(i % 4),
                                   -2.5f + 2.5f * static_cast<float>(i / 4), 0.0f});
      box.transform().SetLocalEulerAngles(
          {20.0f * static_cast<float>(i), 35.0f + 10.0f * static_cast<float>(i), 0.0f});
      box.transform().SetLocalScale({1.0f + 0.1f * static_cast<float>(i), 0.8f, 1.2f});
      box.AddComponent<engine::MeshFilter>().mesh = mesh ? mesh : engine::Mesh::Box();
      box.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
      boxes.push_back(&box);
    }
    return boxes;
  }

  static int DifferingPixels(const test::Picture& a, const test::Picture& b) {
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]}) > 2) {
          ++differing;
          break;
        }
      }
    }
    return differing;
  }
};

TEST_F(BatchingTest, InstancedCopiesDrawTheSamePictureAsSeparateDraws) {
  MakeCamera({0, 0, -12}, {0.1f, 0.1f, 0.2f, 1});
  const auto material = engine::Material::Lit({0.9f, 0.6f, 0.3f, 1});
  std::vector<engine::SceneObject*> separate = Grid(nullptr, material);
  const test::Picture apart = Shot();
  // Twelve boxes and the final copy.
  EXPECT_EQ(renderer->drawCallsLastFrame(), 13);
  for (engine::SceneObject* box : separate) box->SetActive(false);

  Grid(engine::Mesh::Box(), material);
  const test::Picture together = Shot();
  EXPECT_EQ(renderer->drawCallsLastFrame(), 2) << "one instanced draw and the final copy";
  EXPECT_GT(apart.LumaSpread(), 0.05f) << "the boxes are in the picture";
  EXPECT_EQ(DifferingPixels(apart, together), 0);
}

// Copies of one mesh whose materials differ only in colour share the instanced draw, each copy in
// its own colour; a material that differs in more (its glow) draws apart.
TEST_F(BatchingTest, CopiesInMaterialsAlikeButForColourShareADraw) {
  MakeCamera({0, 0, -12}, {0.1f, 0.1f, 0.2f, 1});
  const Color colours[] = {{0.9f, 0.6f, 0.3f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}};
  const auto paint = [&](const std::vector<engine::SceneObject*>& boxes, bool glowLast) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      auto material = engine::Material::Lit(colours[i % 3]);
      if (glowLast && i + 1 == boxes.size()) material->SetColor("_EmissionColor", {0.3f, 0, 0, 1});
      boxes[i]->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
  };
  std::vector<engine::SceneObject*> separate = Grid(nullptr, engine::Material::Lit({}));
  paint(separate, true);
  const test::Picture apart = Shot();
  EXPECT_EQ(renderer->drawCallsLastFrame(), 13);
  for (engine::SceneObject* box : separate) box->SetActive(false);

  std::vector<engine::SceneObject*> copies = Grid(engine::Mesh::Box(), engine::Material::Lit({}));
  paint(copies, true);
  const test::Picture together = Shot();
  EXPECT_EQ(renderer->drawCallsLastFrame(), 3) << "the eleven alike, the glowing one, the copy";
  EXPECT_EQ(DifferingPixels(apart, together), 0);
  // The colours are the copies' own: each box's centre shows its material's hue.
  const auto centre = [&](const engine::SceneObject& box) {
    const vec3 p =
        engine::Camera::main()->WorldToScreenPoint(box.transform().position(), {kWidth, kHeight});
    return together.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  EXPECT_GT(centre(*copies[0]).r, centre(*copies[0]).b);
  EXPECT_GT(centre(*copies[1]).g, centre(*copies[1]).r);
  EXPECT_GT(centre(*copies[2]).b, centre(*copies[2]).r);
}

// A material with no texture draws through the shaders' untextured variant; the picture is the one
// its white stand-in gives.
TEST_F(BatchingTest, NoTextureDrawsLikeAWhiteOne) {
  MakeCamera({0, 0, -12}, {0.1f, 0.1f, 0.2f, 1});
  const auto lit = engine::Material::Lit({0.9f, 0.6f, 0.3f, 1});
  const auto unlit = engine::Material::Create("Unlit");
  unlit->SetColor({0.3f, 0.7f, 0.5f, 1});
  std::vector<engine::SceneObject*> boxes = Grid(engine::Mesh::Box(), lit);
  for (size_t i = 0; i < boxes.size(); i += 3)
    boxes[i]->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(unlit);
  const test::Picture untextured = Shot();
  lit->SetTexture("_MainTex", engine::Texture::White());
  unlit->SetTexture("_MainTex", engine::Texture::White());
  const test::Picture white = Shot();
  EXPECT_GT(untextured.LumaSpread(), 0.05f) << "the boxes are in the picture";
  EXPECT_EQ(DifferingPixels(untextured, white), 0);
}

// An instance that moves, is disabled or changes material leaves its old place; the others
// stay where they were.
TEST_F(BatchingTest, CopiesThatMoveOrAreSwitchedOffLeaveTheirPlace) {
  MakeCamera({0, 0, -12});
  const auto material = engine::Material::Create("Unlit");
  material->SetColor({1, 1, 1, 1});
  std::vector<engine::SceneObject*> boxes = Grid(engine::Mesh::Box(), material);
  auto* camera = engine::Camera::main();
  const auto at = [&](const test::Picture& shot, const vec3& world) {
    const vec3 p = camera->WorldToScreenPoint(world, {kWidth, kHeight});
    return shot.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  std::array<vec3, 12> places;
  for (size_t i = 0; i < boxes.size(); ++i) places[i] = boxes[i]->transform().position();
  const test::Picture before = Shot();
  for (const vec3& place : places) EXPECT_GT(at(before, place).x, 0.9f);

  boxes[1]->transform().SetPosition({0, 0, -40});  // behind the camera
  boxes[5]->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  boxes[6]->SetActive(false);
  const auto red = engine::Material::Create("Unlit");
  red->SetColor({1, 0, 0, 1});
  boxes[9]->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
  const test::Picture after = Shot();
  for (size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    const vec3 c = at(after, places[i]);
    if (i == 1 || i == 5 || i == 6) {
      EXPECT_LT(c.x, 0.1f);
    } else if (i == 9) {
      EXPECT_GT(c.x, 0.9f);
      EXPECT_LT(c.y, 0.1f);
    } else {
      EXPECT_GT(c.y, 0.9f);
    }
  }
}

// Flat-shaded meshes draw with shared corners through the shaders' FLAT_SHADED variant, single
// and instanced; the picture is the one their own three corners a triangle give.
TEST_F(BatchingTest, SharedCornersDrawTheSamePictureAsTheirOwn) {
  MakeCamera({0, 4, -14}, {0.1f, 0.1f, 0.2f, 1}).transform().LookAt({0, 0, 0});
  // The same shader without the variant: its meshes go up with three corners a triangle.
  engine::ShaderDesc blendedDesc = engine::Shader::Find("Lit")->desc();
  blendedDesc.name = "Test/LitWithOwnCorners";
  blendedDesc.flatVariant = false;
  engine::Shader::Register(blendedDesc);
  std::vector<float> heights(12 * 12);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>((i * 7) % 5) / 5.0f;
  const auto terrain = engine::Mesh::HeightField(
      heights, 12, 12, {16, 3, 16}, [](const vec3& centroid, const vec3& normal) {
        return Color{0.3f + 0.04f * centroid.x, 0.5f * normal.y, 0.2f + 0.03f * centroid.z, 1};
      });
  const auto lit = engine::Material::Lit({0.9f, 0.8f, 0.7f, 1});
  engine::SceneObject& ground = Create("Ground");
  ground.transform().SetPosition({-8, -4, -4});
  ground.AddComponent<engine::MeshFilter>().mesh = terrain;
  ground.AddComponent<engine::MeshRenderer>().SetSharedMaterial(lit);
  Grid(engine::Mesh::Sphere(1.0f, 8, 5), lit);
  const test::Picture shared = Shot();
  EXPECT_LT(terrain->uploadedVertexCount(), terrain->positions.size() / 2);

  auto blended = engine::Material::Create("Test/LitWithOwnCorners");
  blended->SetColor({0.9f, 0.8f, 0.7f, 1});
  for (auto* r : engine.scene().FindAll<engine::MeshRenderer>()) r->SetSharedMaterial(blended);
  const test::Picture own = Shot();
  EXPECT_EQ(terrain->uploadedVertexCount(), terrain->positions.size());
  EXPECT_GT(shared.LumaSpread(), 0.05f) << "the ground and the spheres are in the picture";
  EXPECT_EQ(DifferingPixels(shared, own), 0);
}

// The exponential-squared scene fog is worked out at the corners of meshes whose triangles are
// small enough and at each pixel elsewhere; both give the same picture.
TEST_F(BatchingTest, FogAtTheCornersOnlyWhereItMatchesTheFogAtEachPixel) {
  const Color fog{0.8f, 0.85f, 0.9f, 1};
  MakeCamera({0, 0, 0}, fog).transform().LookAt({0, -2, 10});
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
  engine::RenderSettings::fogColor = fog;
  engine::RenderSettings::fogDensity = 0.04f;  // corners may lie up to 1.9 units apart
  // One floor 80 by 60 in cells of a unit, and the same floor in cells of 20 units.
  const auto floor = [&](int cells) {
    engine::SceneObject& ground = Create("Floor");
    ground.transform().SetPosition({-40, -2, 0});
    ground.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::HeightField(
        std::vector<float>(static_cast<size_t>((4 * cells + 1) * (3 * cells + 1)), 0.0f),
        4 * cells + 1, 3 * cells + 1, {80, 1, 60});
    ground.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::Material::Lit({0.3f, 0.6f, 0.2f, 1}));
    return &ground;
  };
  engine::SceneObject* fine = floor(20);
  const test::Picture atCorners = Shot();
  fine->SetActive(false);
  engine::SceneObject* coarse = floor(1);
  const test::Picture atPixels = Shot();
  EXPECT_GT(atPixels.LumaSpread(), 0.05f) << "the floor fades into the fog";
  EXPECT_EQ(DifferingPixels(atCorners, atPixels), 0);

  // Which way each floor went: a shader that shows it.
  engine::ShaderDesc marking = engine::Shader::Find("Unlit")->desc();
  marking.name = "Test/ShowsVertexFog";
  marking.fragment = R"(
out vec4 o_color;
void main() {
#ifdef VERTEX_FOG
  o_color = vec4(1.0, 0.0, 0.0, 1.0);
#else
  o_color = vec4(0.0, 0.0, 1.0, 1.0);
#endif
}
)";
  engine::Shader::Register(marking);
  const auto marked = engine::Material::Create("Test/ShowsVertexFog");
  fine->SetActive(true);
  fine->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(marked);
  coarse->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(marked);
  coarse->SetActive(false);
  EXPECT_GT(Shot().At(kWidth / 2, kHeight - 5).x, 0.9f) << "small triangles: at the corners";
  engine::RenderSettings::fogMode = engine::FogMode::Exponential;
  EXPECT_GT(Shot().At(kWidth / 2, kHeight - 5).z, 0.9f) << "exponential fog: at each pixel";
  engine::RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
  fine->SetActive(false);
  coarse->SetActive(true);
  EXPECT_GT(Shot().At(kWidth / 2, kHeight - 5).z, 0.9f) << "large triangles: at each pixel";
}

// A fade-to-sky fog as a camera's first screen effect: exponential squared, gone to sky (less than
// half a step of 8 bits of scenery left) from 3 / density = 30 units on.
class TestSkyFog : public engine::Component, public engine::PostProcess {
 public:
  void OnRenderImage(engine::Camera&, engine::RenderTexture& source,
                     engine::RenderTexture& destination) override {
    engine::Graphics::Blit(source, destination);
  }
  bool DescribeSkyFog(engine::Camera&, engine::SkyFog& fog) override {
    fog.enabled = true;
    fog.falloff = engine::SkyFog::Falloff::ExponentialSquared;
    fog.density = 0.1f;
    fog.sky = engine::Texture::WhiteCube();
    return true;
  }
};

// What lies wholly beyond the distance where a fade-to-sky fog leaves only sky is not drawn; what
// reaches into it is, and so is everything when an effect sees the picture before the fog.
TEST_F(BatchingTest, ThingsWhollyInsideTheSkyFogAreLeftOut) {
  engine::Camera& camera = MakeCamera({0, 0, 0});
  camera.farClipPlane = 200.0f;
  const auto material = engine::Material::Create("Unlit");
  const auto place = [&](float z) -> engine::SceneObject& {
    engine::SceneObject& box = Create("Box");
    box.transform().SetPosition({0, 0, z});
    box.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Box();
    box.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return box;
  };
  place(25.0f);
  engine::SceneObject& reaching = place(30.2f);  // its near side is inside
  engine::SceneObject& beyond = place(31.0f);
  engine::SceneObject& farBeyond = place(120.0f);
  // The draws the three farther boxes add to a frame.
  const auto drawsOfTheFarBoxes = [&] {
    Shot();
    const int with = renderer->drawCallsLastFrame();
    for (engine::SceneObject* box : {&reaching, &beyond, &farBeyond}) box->SetActive(false);
    Shot();
    for (engine::SceneObject* box : {&reaching, &beyond, &farBeyond}) box->SetActive(true);
    return with - renderer->drawCallsLastFrame();
  };
  EXPECT_EQ(drawsOfTheFarBoxes(), 3) << "no fog yet";
  auto& fog = camera.sceneObject().AddComponent<TestSkyFog>();
  EXPECT_EQ(drawsOfTheFarBoxes(), 1) << "the two wholly beyond 30 units are left out";
  fog.SetEnabled(false);
  camera.sceneObject().AddComponent<engine::BloomEffect>().intensity = 0.5f;
  camera.sceneObject().AddComponent<TestSkyFog>();
  EXPECT_EQ(drawsOfTheFarBoxes(), 3) << "the bloom sees the picture before the fog";
}

// Round shapes carry simpler versions, each with fewer triangles and a larger error; an edited
// mesh drops them.
TEST(MeshDetail, RoundShapesCarrySimplerVersionsThatAnEditDrops) {
  const std::shared_ptr<engine::Mesh> shapes[] = {
      engine::Mesh::Torus(0.5f, 0.035f, 20, 5), engine::Mesh::Sphere(1.0f, 24, 16),
      engine::Mesh::Cylinder(1.0f, 2.0f, 16), engine::Mesh::Cone(1.0f, 1.0f, 12),
      engine::Mesh::Capsule(1.0f, 3.0f, 16, 8)};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape->name);
    ASSERT_NE(shape->coarser, nullptr);
    float error = 0.0f;
    for (const engine::Mesh* m = shape.get(); m->coarser; m = m->coarser.get()) {
      EXPECT_LT(m->coarser->triangleCount(), m->triangleCount());
      EXPECT_GT(m->coarserError, error);
      error = m->coarserError;
    }
  }
  // As simple as they get: no simpler version.
  EXPECT_EQ(engine::Mesh::Cone(1.0f, 1.0f, 7)->coarser, nullptr);
  EXPECT_EQ(engine::Mesh::Box()->coarser, nullptr);
  const auto ring = engine::Mesh::Torus(0.5f, 0.035f, 20, 5);
  ring->SetColor({1, 0, 0, 1});
  EXPECT_EQ(ring->coarser, nullptr);
}

// The draw list swaps in the simpler version where the two differ by less than the pixels asked
// for: near, the full mesh; far (or smaller), the simpler one; rebuilt meshes never.
TEST(MeshDetail, FarCopiesDrawTheSimplerVersion) {
  const auto ring = engine::Mesh::Torus(0.5f, 0.035f, 20, 5);
  const auto material = engine::Material::Create("Unlit");
  const engine::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
                                glm::lookAt(vec3(0.0f), vec3(0, 0, 1), vec3(0, 1, 0));
  // 720 pixels high: one unit one unit away is 624 pixels.
  const float pixels = 360.0f / std::tan(glm::radians(30.0f));
  const float error = ring->coarserError;
  const float atHalfAPixel = error * pixels / 0.5f;  // where the error is half a pixel
  const auto drawn = [&](float z, float scale, bool dynamic, float limit) {
    engine::DrawList list(vec3(0.0f), viewProj);
    list.SetDetail(pixels, limit);
    const engine::mat4 model =
        glm::scale(glm::translate(engine::mat4(1.0f), {0, 0, z}), vec3(scale));
    return list.Add(*ring, *material, model, 0, dynamic).mesh;
  };
  EXPECT_EQ(drawn(atHalfAPixel * 0.8f, 1.0f, false, 0.5f), ring.get());
  EXPECT_EQ(drawn(atHalfAPixel * 1.2f, 1.0f, false, 0.5f), ring->coarser.get());
  EXPECT_EQ(drawn(atHalfAPixel * 1.2f, 2.0f, false, 0.5f), ring.get()) << "twice as large";
  EXPECT_EQ(drawn(atHalfAPixel * 0.8f, 1.0f, false, 2.0f), ring->coarser.get()) << "low quality";
  EXPECT_EQ(drawn(atHalfAPixel * 1.2f, 1.0f, true, 0.5f), ring.get());
  engine::DrawList full(vec3(0.0f), viewProj);
  EXPECT_EQ(full.Add(*ring, *material, glm::translate(engine::mat4(1.0f), {0, 0, 900}), 0).mesh,
            ring.get())
      << "no detail set: as it is";

  // Wholly beyond the fog's detail distance: the simplest version, whatever its error.
  const auto ball = engine::Mesh::Sphere(1.0f, 24, 16);  // its bounds reach 1.73 from its centre
  const engine::Mesh* simplest = ball.get();
  while (simplest->coarser) simplest = simplest->coarser.get();
  ASSERT_NE(simplest, ball->coarser.get()) << "a chain of more than one";
  const auto fogged = [&](float z) {
    engine::DrawList list(vec3(0.0f), viewProj);
    list.SetDetail(pixels, 0.5f);
    list.SetFogDetailDistance(20.0f);
    return list.Add(*ball, *material, glm::translate(engine::mat4(1.0f), {0, 0, z}), 0).mesh;
  };
  EXPECT_EQ(fogged(22.0f), simplest) << "its nearest point past 20 units";
  EXPECT_EQ(fogged(21.0f), ball.get()) << "reaching into the clearer air";
}

// A flat mesh's shared form keeps every triangle's corners in their winding and puts its face
// (normal and colour) on its last corner, with about one vertex a triangle for a terrain.
TEST(MeshSharedCorners, EveryTriangleKeepsItsCornersAndItsFaceOnTheLast) {
  std::vector<float> heights(15 * 15);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>((i * 5) % 9) / 9.0f;
  const auto terrain =
      engine::Mesh::HeightField(heights, 15, 15, {140, 20, 140}, [](const vec3& c, const vec3& n) {
        return Color{c.x / 140.0f, n.y, c.z / 140.0f, 1};
      });
  const auto painted = engine::Mesh::Box();
  painted->SetColor({0.2f, 0.4f, 0.6f, 1});
  const std::shared_ptr<engine::Mesh> shapes[] = {terrain, painted, engine::Mesh::Sphere(),
                                                  engine::Mesh::Torus(), engine::Mesh::Quad()};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape->name);
    ASSERT_TRUE(shape->facesFlat());
    const engine::Mesh::SharedCorners shared = shape->ShareCorners();
    ASSERT_EQ(shared.indices.size(), shape->positions.size());
    EXPECT_LT(shared.source.size(), shape->positions.size());
    for (size_t t = 0; t < shared.indices.size(); t += 3) {
      const auto corner = [&](size_t k) { return size_t{shared.source[shared.indices[t + k]]}; };
      // The triangle's own corners, turned round so that the one carrying the face comes last.
      size_t turn = 0;
      while (turn < 3 && shape->positions[t + turn] != shape->positions[corner(0)]) ++turn;
      ASSERT_LT(turn, 3u) << "triangle " << t / 3;
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(shape->positions[corner(k)], shape->positions[t + (turn + k) % 3]);
        EXPECT_EQ(shape->uvs[corner(k)], shape->uvs[t + (turn + k) % 3]);
      }
      EXPECT_EQ(shape->normals[corner(2)], shape->normals[t]);
      EXPECT_EQ(shape->colors[corner(2)], shape->colors[t]);
    }
  }
  // 392 triangles on 225 places: a vertex each, and a few more where no corner was free.
  EXPECT_LE(terrain->ShareCorners().source.size(), terrain->triangleCount() * 11 / 10);

  // Not flat: corners that disagree (after an edit), or shared already.
  engine::Mesh edited(*painted);
  EXPECT_TRUE(edited.facesFlat());
  edited.colors[4] = {1, 0, 0, 1};
  edited.MarkChanged();
  EXPECT_FALSE(edited.facesFlat());
  engine::Mesh indexed;
  indexed.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  indexed.indices = {0, 2, 1};
  EXPECT_FALSE(indexed.facesFlat());
}

// Tiles of a terrain hold exactly its triangles, each in the tile under its centre.
TEST(MeshTiles, TilesHoldEveryTriangleOnceInTheirOwnSquare) {
  std::vector<float> heights(9 * 9);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(i % 7) / 7.0f;
  const auto terrain = engine::Mesh::HeightField(heights, 9, 9, {80, 10, 80});
  const auto tiles = terrain->SplitIntoTiles(20.0f);
  ASSERT_EQ(tiles.size(), 16u);
  using Triangle = std::array<float, 9>;
  const auto triangles = [](const engine::Mesh& mesh) {
    std::vector<Triangle> list;
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
      Triangle t;
      for (size_t k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c) t[k * 3 + static_cast<size_t>(c)] = mesh.positions[i + k][c];
      }
      list.push_back(t);
    }
    return list;
  };
  std::vector<Triangle> joined;
  for (const auto& tile : tiles) {
    ASSERT_EQ(tile->normals.size(), tile->positions.size());
    ASSERT_EQ(tile->colors.size(), tile->positions.size());
    const engine::Bounds b = tile->bounds();
    // Every triangle of a tile lies within one 20-unit square (10-unit cells, two a side).
    EXPECT_LE(b.size().x, 20.0f + 1e-3f);
    EXPECT_LE(b.size().z, 20.0f + 1e-3f);
    for (const Triangle& t : triangles(*tile)) joined.push_back(t);
  }
  std::vector<Triangle> whole = triangles(*terrain);
  std::sort(whole.begin(), whole.end());
  std::sort(joined.begin(), joined.end());
  EXPECT_EQ(joined, whole);

  // Shared corners of an indexed mesh are copied out per triangle.
  engine::Mesh indexed;
  indexed.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  indexed.indices = {0, 2, 1, 0, 3, 2};
  const auto pieces = indexed.SplitIntoTiles(10.0f);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->positions.size(), 6u);
  EXPECT_TRUE(pieces[0]->indices.empty());
  EXPECT_TRUE(indexed.SplitIntoTiles(0.0f).empty());
  EXPECT_TRUE(engine::Mesh().SplitIntoTiles(10.0f).empty());
}

// A height field's tiles made one by one hold no arrays until made, already know what a made tile
// has, and are made to the bit as the whole ground split into tiles.
TEST(MeshTiles, HeightFieldTilesAreMadeOnlyWhenNeededAndMatchTheSplitGround) {
  std::vector<float> heights(9 * 9);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(i * 5 % 11) / 11.0f;
  const auto paint = [](const vec3& c, const vec3& n) {
    return Color{c.x / 80.0f, n.y, c.z / 80.0f, 1};
  };
  const vec3 size{80, 10, 80};
  const auto split = engine::Mesh::HeightField(heights, 9, 9, size, paint)->SplitIntoTiles(20.0f);
  const auto tiles = engine::Mesh::HeightFieldTiles(heights, 9, 9, size, paint, {4, 4});
  ASSERT_EQ(tiles.size(), split.size());
  for (size_t k = 0; k < tiles.size(); ++k) {
    SCOPED_TRACE(k);
    const engine::Mesh& tile = *tiles[k];
    EXPECT_TRUE(tile.arraysReleased());
    EXPECT_TRUE(tile.positions.empty());
    EXPECT_EQ(tile.bounds().min, split[k]->bounds().min);
    EXPECT_EQ(tile.bounds().max, split[k]->bounds().max);
    EXPECT_EQ(tile.triangleCount(), split[k]->triangleCount());
    EXPECT_TRUE(tile.facesFlat());
    const engine::Mesh made(tile);  // a copy has the arrays made
    EXPECT_TRUE(tile.positions.empty()) << "the tile itself stays without";
    EXPECT_EQ(made.positions, split[k]->positions);
    EXPECT_EQ(made.normals, split[k]->normals);
    EXPECT_EQ(made.colors, split[k]->colors);
    EXPECT_EQ(made.uvs, split[k]->uvs);
  }
  // Cells that do not share out evenly: the tiles still hold every triangle once.
  const auto uneven = engine::Mesh::HeightFieldTiles(heights, 9, 9, size, paint, {3, 5});
  ASSERT_EQ(uneven.size(), 15u);
  size_t triangles = 0;
  for (const auto& tile : uneven) triangles += engine::Mesh(*tile).triangleCount();
  EXPECT_EQ(triangles, 8u * 8u * 2u);
}

}  // namespace
