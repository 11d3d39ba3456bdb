#include "scenes/world_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/noise.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderers.h"
#include "engine/render/sky.h"
#include "game_state/tags.h"
#include "world/layout_noise.h"
#include "world/terrain.h"

namespace art {

using namespace engine;
using world::FlightTerrainHeight;
using world::LayoutRandom;
using world::Shade;

namespace {

constexpr int kTerrainSamples = 141;  // 10 units between samples over 1400 units
constexpr int kTilesAcross = 7;       // 20 by 20 cells a tile, 200 units wide
// The largest cell of a large flat box (the deck and the runway): the scene's fog can then be
// worked out at its corners, as it is on the ground, whose cells are 10 units.
constexpr float kBoxCell = 16.0f;

Color TerrainColor(const vec3& centroid, const vec3& normal) {
  const float wobble = PerlinNoise(centroid.x * 0.03f, centroid.z * 0.03f) - 0.5f;
  if (centroid.y < -3.2f) return palette::kWater;
  if (centroid.y < -2.2f && normal.y > 0.95f) return Shade(palette::kSand, 1.0f + wobble * 0.1f);
  if (normal.y < 0.70f) return Shade(palette::kRock, 1.0f + wobble * 0.25f);
  if (centroid.y > 95.0f) return palette::kSnow;
  const float dry = std::clamp(centroid.y / 90.0f, 0.0f, 1.0f);
  return {palette::kGrass.r + wobble * 0.10f + dry * 0.12f,
          palette::kGrass.g + wobble * 0.16f - dry * 0.10f, palette::kGrass.b + dry * 0.04f, 1};
}

}  // namespace

SceneObject& MeshObject(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, const vec3& localPosition,
                        Transform* parent) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(localPosition);
  object.AddComponent<MeshFilter>().mesh = std::move(mesh);
  object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return object;
}

SceneObject& BuildFlightTerrain(Scene& scene) {
  const float size = kFlightTerrainHalfSize * 2.0f;
  const float spacing = size / static_cast<float>(kTerrainSamples - 1);
  std::vector<float> heights(static_cast<size_t>(kTerrainSamples) * kTerrainSamples);
  float low = 1e9f, high = -1e9f;
  for (int j = 0; j < kTerrainSamples; ++j) {
    for (int i = 0; i < kTerrainSamples; ++i) {
      const float x = -kFlightTerrainHalfSize + spacing * static_cast<float>(i);
      const float z = -kFlightTerrainHalfSize + spacing * static_cast<float>(j);
      const float h = FlightTerrainHeight(x, z);
      heights[static_cast<size_t>(j) * kTerrainSamples + static_cast<size_t>(i)] = h;
      low = std::min(low, h);
      high = std::max(high, h);
    }
  }
  // The mesh wants heights in [0, 1] of its height; the collider takes them as they are.
  std::vector<float> unit(heights.size());
  for (size_t k = 0; k < heights.size(); ++k) unit[k] = (heights[k] - low) / (high - low);
  const vec3 origin{-kFlightTerrainHalfSize, low, -kFlightTerrainHalfSize};
  SceneObject& terrain = scene.CreateObject("Terrain");
  terrain.transform().SetLocalPosition(origin);
  // Every other sample: a quarter of the triangles, for tiles so far into the fog that the
  // difference cannot show.
  const int coarseSamples = (kTerrainSamples + 1) / 2;
  std::vector<float> coarse(static_cast<size_t>(coarseSamples) * coarseSamples);
  for (int j = 0; j < coarseSamples; ++j) {
    for (int i = 0; i < coarseSamples; ++i) {
      coarse[static_cast<size_t>(j) * coarseSamples + static_cast<size_t>(i)] =
          unit[static_cast<size_t>(2 * j) * kTerrainSamples + static_cast<size_t>(2 * i)];
    }
  }
  // Drawn in tiles: the camera then leaves out the ground behind and beside it. Nothing reads a
  // tile's triangles on the CPU (the collider has the heights), so a tile's arrays are made when
  // it is first drawn and let go once it is on the GPU. Both grids span the same square in the
  // same tiles.
  const auto color = [low](const vec3& centroid, const vec3& normal) {
    return TerrainColor(centroid + vec3(0, low, 0), normal);
  };
  const vec3 extent{size, high - low, size};
  const glm::ivec2 tilesAcross(kTilesAcross);
  std::vector<std::shared_ptr<Mesh>> tiles = Mesh::HeightFieldTiles(
      std::move(unit), kTerrainSamples, kTerrainSamples, extent, color, tilesAcross);
  std::vector<std::shared_ptr<Mesh>> coarseTiles = Mesh::HeightFieldTiles(
      std::move(coarse), coarseSamples, coarseSamples, extent, color, tilesAcross);
  const auto material = Material::Lit();
  for (size_t k = 0; k < tiles.size(); ++k) {
    // Never simple enough by its error on screen; only the fog hides the difference.
    tiles[k]->coarser = std::move(coarseTiles[k]);
    tiles[k]->coarserError = std::numeric_limits<float>::infinity();
    MeshObject(scene, "TerrainTile", std::move(tiles[k]), material, vec3(0.0f),
               &terrain.transform());
  }
  for (float& h : heights) h -= low;
  terrain.AddComponent<HeightFieldCollider>().SetHeights(kTerrainSamples, kTerrainSamples,
                                                         std::move(heights), {spacing, spacing});
  return terrain;
}

SceneObject& BuildTree(Scene& scene, const vec3& at, float scale, Transform* parent) {
  static const auto trunk = Mesh::Cylinder(0.22f, 1.4f, 6);
  static const auto crown = Mesh::Cone(1.3f, 3.4f, 7);
  static const auto crownTop = Mesh::Cone(0.9f, 2.2f, 7);
  static const auto bark = Material::Lit(palette::kBark);
  static const auto leaves = Material::Lit(palette::kLeaves);
  static const auto leavesLight = Material::Lit({0.27f, 0.60f, 0.27f, 1});
  SceneObject& tree = MeshObject(scene, "Tree", trunk, bark, at + vec3(0, 0.7f * scale, 0), parent);
  tree.transform().SetLocalScale(vec3(scale));
  MeshObject(scene, "Crown", crown, leaves, {0, 1.6f, 0}, &tree.transform());
  MeshObject(scene, "CrownTop", crownTop, leavesLight, {0, 3.0f, 0}, &tree.transform());
  return tree;
}

SceneObject& BuildTown(Scene& scene, const vec3& at, int houses, unsigned seed, Transform* parent) {
  static const auto box = Mesh::Box();
  static const auto roofMesh = Mesh::Cone(0.75f, 0.8f, 4);
  static const auto wall = Material::Lit(palette::kWall);
  static const auto wallBlue = Material::Lit({0.78f, 0.84f, 0.90f, 1});
  static const auto roof = Material::Lit(palette::kRoof);
  static const auto roofDark = Material::Lit({0.42f, 0.25f, 0.20f, 1});
  SceneObject& town = scene.CreateObject("Town", parent);
  town.transform().SetPosition(at);
  LayoutRandom random{seed * 2654435761u + 7u};
  for (int i = 0; i < houses; ++i) {
    const float angle = random.Range(0.0f, 6.2831f);
    const float distance = random.Range(0.0f, 4.0f + static_cast<float>(houses));
    const vec3 spot{std::cos(angle) * distance, 0.0f, std::sin(angle) * distance};
    const float height = random.Range(1.6f, 3.2f);
    const float width = random.Range(1.8f, 2.8f);
    SceneObject& house = MeshObject(scene, "House", box, random.Next() < 0.7f ? wall : wallBlue,
                                    spot + vec3(0, height * 0.5f, 0), &town.transform());
    house.transform().SetLocalScale({width, height, width * random.Range(0.9f, 1.5f)});
    house.transform().SetLocalEulerAngles({0, random.Range(0.0f, 90.0f), 0});
    SceneObject& top = MeshObject(scene, "Roof", roofMesh, random.Next() < 0.8f ? roof : roofDark,
                                  {0, 0.5f, 0}, &house.transform());
    top.transform().SetLocalScale({1.42f, 0.9f / height * width * 0.6f, 1.42f});
    top.transform().SetLocalEulerAngles({0, 45, 0});
  }
  return town;
}

void ScatterTrees(Scene& scene, int count, const vec3& clearAt, float clearRadius,
                  Transform* parent) {
  LayoutRandom random{12345u};
  int placed = 0;
  for (int attempt = 0; placed < count && attempt < count * 8; ++attempt) {
    const float x = random.Range(-world::kFlightPlainRadius, world::kFlightPlainRadius);
    const float z = random.Range(-world::kFlightPlainRadius, world::kFlightPlainRadius);
    // Woods, not an even spread: keep trees where the noise says forest.
    if (PerlinNoise(x * 0.012f + 3.0f, z * 0.012f) < 0.52f) continue;
    if (glm::distance(vec3(x, 0, z), vec3(clearAt.x, 0, clearAt.z)) < clearRadius) continue;
    const float y = FlightTerrainHeight(x, z);
    if (y < -2.0f) continue;  // not in the ponds or on their shores
    BuildTree(scene, {x, y - 0.2f, z}, random.Range(0.8f, 1.6f), parent);
    ++placed;
  }
}

SceneObject& BuildTakeOffPlatform(Scene& scene, const vec3& at) {
  constexpr float kWidth = 14.0f, kLength = 60.0f, kThickness = 1.2f;
  SceneObject& platform =
      MeshObject(scene, "TakeOffPlatform", Mesh::Box({kWidth, kThickness, kLength}, kBoxCell),
                 Material::Lit({0.62f, 0.60f, 0.56f, 1}), at - vec3(0, kThickness * 0.5f, 0));
  platform.SetTag(std::string(Tags::TakeOffPlatform));
  auto& collider = platform.AddComponent<BoxCollider>();
  collider.SetSize({kWidth, kThickness, kLength});
  collider.SetFriction(0.6f);
  // The runway and its centre line, just above the deck.
  MeshObject(scene, "Runway", Mesh::Box({kWidth * 0.6f, 0.05f, kLength - 2.0f}, kBoxCell),
             Material::Lit(palette::kAsphalt), {0, kThickness * 0.5f + 0.02f, 0},
             &platform.transform());
  static const auto stripe = Material::Lit({0.97f, 0.97f, 0.92f, 1});
  for (int i = 0; i < 9; ++i) {
    MeshObject(
        scene, "Stripe", Mesh::Box({0.35f, 0.06f, 2.6f}), stripe,
        {0, kThickness * 0.5f + 0.04f, -kLength * 0.5f + 4.0f + static_cast<float>(i) * 6.5f},
        &platform.transform());
  }
  // Legs down to the ground so that the deck does not float over dips.
  static const auto leg = Material::Lit({0.40f, 0.38f, 0.36f, 1});
  for (float x : {-kWidth * 0.45f, kWidth * 0.45f}) {
    for (float z : {-kLength * 0.45f, 0.0f, kLength * 0.45f}) {
      MeshObject(scene, "Leg", Mesh::Box({0.8f, 8.0f, 0.8f}), leg, {x, -4.0f, z},
                 &platform.transform());
    }
  }
  return platform;
}

void BuildAirplaneModel(Scene& scene, Transform& parent) {
  const auto body = Material::Lit(palette::kPlaneBody);
  const auto wing = Material::Lit(palette::kPlaneWing);
  const auto dark = Material::Lit(palette::kStickman);
  const auto metal = Material::Lit({0.75f, 0.76f, 0.78f, 1});

  SceneObject& model = scene.CreateObject("Model", &parent);
  Transform* m = &model.transform();
  MeshObject(scene, "Fuselage", Mesh::Capsule(0.42f, 3.2f, 10, 4), body, {0, 0, 0}, m)
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  MeshObject(scene, "Cowling", Mesh::Cylinder(0.46f, 0.5f, 10), metal, {0, 0, 1.45f}, m)
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  MeshObject(scene, "Wing", Mesh::Box({5.2f, 0.1f, 0.95f}), wing, {0, -0.12f, 0.35f}, m);
  MeshObject(scene, "WingTipL", Mesh::Box({0.5f, 0.11f, 0.96f}), body, {-2.6f, -0.12f, 0.35f}, m);
  MeshObject(scene, "WingTipR", Mesh::Box({0.5f, 0.11f, 0.96f}), body, {2.6f, -0.12f, 0.35f}, m);
  MeshObject(scene, "Stabiliser", Mesh::Box({1.9f, 0.07f, 0.55f}), wing, {0, 0.1f, -1.45f}, m);
  MeshObject(scene, "Fin", Mesh::Box({0.07f, 0.8f, 0.6f}), body, {0, 0.48f, -1.45f}, m);
  // Landing gear: two struts with wheels under the wing, a small tail wheel.
  for (float x : {-0.75f, 0.75f}) {
    MeshObject(scene, "Strut", Mesh::Box({0.06f, 0.55f, 0.06f}), dark, {x, -0.55f, 0.55f}, m);
    MeshObject(scene, "Wheel", Mesh::Cylinder(0.22f, 0.12f, 10), dark, {x, -0.82f, 0.55f}, m)
        .transform()
        .SetLocalEulerAngles({0, 0, 90});
  }
  MeshObject(scene, "TailWheel", Mesh::Sphere(0.09f, 6, 4), dark, {0, -0.38f, -1.55f}, m);
  // The stickman pilot in the open cockpit: head, body and arms reaching for the stick.
  MeshObject(scene, "PilotHead", Mesh::Sphere(0.2f, 10, 7), dark, {0, 0.62f, -0.15f}, m);
  MeshObject(scene, "PilotBody", Mesh::Cylinder(0.05f, 0.5f, 6), dark, {0, 0.27f, -0.15f}, m);
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& arm = MeshObject(scene, "PilotArm", Mesh::Cylinder(0.035f, 0.42f, 5), dark,
                                  {side * 0.13f, 0.32f, 0.0f}, m);
    arm.transform().SetLocalEulerAngles({60, 0, side * 25.0f});
  }
  MeshObject(scene, "Windscreen", Mesh::Box({0.55f, 0.28f, 0.04f}),
             Material::Lit({0.75f, 0.88f, 0.95f, 1}), {0, 0.5f, 0.22f}, m)
      .transform()
      .SetLocalEulerAngles({-25, 0, 0});

  // The propeller turns about the nose axis; its object is found by name.
  SceneObject& propeller = scene.CreateObject("Propeller", m);
  propeller.transform().SetLocalPosition({0, 0, 1.78f});
  MeshObject(scene, "Spinner", Mesh::Cone(0.16f, 0.3f, 8), metal, {0, 0, 0.0f},
             &propeller.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  MeshObject(scene, "Blades", Mesh::Box({0.16f, 2.1f, 0.05f}), dark, {0, 0, 0},
             &propeller.transform());
}

void SetUpCountrySky(Scene& scene, const Color& zenith, const Color& horizon) {
  RenderSettings::ResetToDefaults();
  GradientSky sky;
  sky.zenith = zenith;
  sky.horizon = horizon;
  sky.sunDirection = {-0.45f, 0.55f, -0.4f};
  RenderSettings::skybox = sky.CreateMaterial();
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogDensity = 0.0028f;
  RenderSettings::fogColor = horizon;
  RenderSettings::ambientSkyColor = {0.52f, 0.60f, 0.72f, 1};
  RenderSettings::ambientGroundColor = {0.34f, 0.31f, 0.26f, 1};
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(LookRotation(-sky.sunDirection));
  sun.AddComponent<Light>().intensity = 1.05f;
}

}  // namespace art
