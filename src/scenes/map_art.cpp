#include "scenes/map_art.h"

#include <algorithm>
#include <cmath>

#include "engine/core/noise.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "scenes/world_art.h"
#include "world/layout_noise.h"

namespace map_art {

using namespace engine;
using world::Hash01;
using world::MapTerrainHeight;
using world::Mix;

namespace {

// 120 cells across 100 units and 80 across 66 make cells of about 0.83 by 0.83, close to square.
constexpr int kTerrainColumns = 121;
constexpr int kTerrainRows = 81;
// Reaches 10 units beyond the continent's half width, and the depth 8 beyond its half depth, as
// room for capes that the noise pushes outside the ellipse.
constexpr float kTerrainHalfWidth = 50.0f;
constexpr float kTerrainHalfDepth = 33.0f;
// The ground never dips below this in the terrain mesh: everything lower is the flat sea.
constexpr float kSeaLevel = -0.04f;

// How strongly the noise says "forest" at a place, about [0, 1].
float Forestness(float x, float z) {
  // Read both for the ground colour and for planting trees, so woods stand on darker grass. Trees
  // start at 0.56, where the ground is already 0.36 of the way from meadow to forest.
  return PerlinNoise(x * 0.11f + 40.0f, z * 0.11f - 12.0f);
}

// The order of the tests matters: sea, beach, snow, rock, and grass for what is left. The height
// is computed afresh because the mesh is cut off at sea level and has lost the real depth, which
// sets the shade of the water: 0.8 below the surface is halfway to the deep colour.
Color GroundColor(const vec3& centroid, const vec3& normal) {
  const float h = MapTerrainHeight(centroid.x, centroid.z);
  if (h < 0.0f) return Mix(palette::kShallowSea, palette::kDeepSea, -h / 1.6f);
  if (h < 0.22f) return palette::kBeach;
  if (h > 3.5f && normal.y > 0.55f) return palette::kSnow;
  // A normal.y under 0.78 means a slope steeper than about 39 degrees. High ground too steep for
  // snow also ends up here.
  if (normal.y < 0.78f || h > 2.6f) return palette::kRock;
  const float wobble = PerlinNoise(centroid.x * 0.3f, centroid.z * 0.3f) - 0.5f;
  const Color grass =
      Mix(palette::kMeadow, palette::kForest, Forestness(centroid.x, centroid.z) - 0.2f);
  return {grass.r + wobble * 0.06f, grass.g + wobble * 0.08f - h * 0.03f, grass.b, 1};
}

// Applied from right to left: scale, then rotation, then translation. Scales are therefore along
// the shape's own axes, before it is turned.
mat4 Trs(const vec3& position, const quat& rotation, const vec3& scale) {
  return glm::translate(mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(mat4(1.0f), scale);
}

SceneObject& MergedObject(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh,
                          Transform* parent) {
  // AppendMesh writes straight into the vertex arrays, so the mesh is marked as changed once they
  // are complete.
  mesh->MarkChanged();
  return art::MeshObject(scene, name, std::move(mesh), Material::Lit(), vec3(0.0f), parent);
}

}  // namespace

SceneObject& BuildMapTerrain(Scene& scene, Transform* parent) {
  std::vector<float> heights(static_cast<size_t>(kTerrainColumns) * kTerrainRows);
  float high = 0.0f;
  for (int r = 0; r < kTerrainRows; ++r) {
    for (int c = 0; c < kTerrainColumns; ++c) {
      const float x = -kTerrainHalfWidth +
                      2.0f * kTerrainHalfWidth * static_cast<float>(c) / (kTerrainColumns - 1);
      const float z = -kTerrainHalfDepth +
                      2.0f * kTerrainHalfDepth * static_cast<float>(r) / (kTerrainRows - 1);
      const float h = std::max(MapTerrainHeight(x, z), kSeaLevel);
      heights[static_cast<size_t>(r) * kTerrainColumns + static_cast<size_t>(c)] = h;
      high = std::max(high, h);
    }
  }
  const float span = high - kSeaLevel;
  // The height field is given heights from 0 to 1 and the span as its vertical size. The span is
  // at least 0.04, because the highest value starts at 0, so the division is defined even for a
  // map that is all sea.
  for (float& h : heights) h = (h - kSeaLevel) / span;
  SceneObject& map = scene.CreateObject("MapTerrain", parent);
  art::MeshObject(
      scene, "Continent",
      Mesh::HeightField(heights, kTerrainColumns, kTerrainRows,
                        {2.0f * kTerrainHalfWidth, span, 2.0f * kTerrainHalfDepth},
                        [](const vec3& centroid, const vec3& normal) {
                          // The mesh counts from its corner, while the height function counts from
                          // the middle of the map. This offset has to match the position the
                          // object is given below, or the colours slide off the relief.
                          const vec3 world =
                              centroid + vec3(-kTerrainHalfWidth, kSeaLevel, -kTerrainHalfDepth);
                          return GroundColor(world, normal);
                        }),
      Material::Lit(), {-kTerrainHalfWidth, kSeaLevel, -kTerrainHalfDepth}, &map.transform());
  // The open sea beyond the terrain's edge, a hair below its flat water.
  art::MeshObject(scene, "Sea", Mesh::Box({2.0f * kSeaHalfSize, 0.1f, 2.0f * kSeaHalfSize}),
                  Material::Lit(palette::kDeepSea), {0, kSeaLevel - 0.07f, 0}, &map.transform());
  return map;
}

SceneObject& BuildMapForests(Scene& scene, const std::vector<vec3>& towns, Transform* parent) {
  const auto crown = Mesh::Cone(0.32f, 0.85f, 6);
  const auto trunk = Mesh::Cylinder(0.05f, 0.3f, 5);
  auto forest = std::make_shared<Mesh>();
  forest->name = "Forests";
  constexpr float kStep = 0.62f;
  int index = 0;
  for (float z = -kContinentHalfDepth; z < kContinentHalfDepth; z += kStep) {
    // The index advances for skipped cells too, so each cell keeps its own hash values. Moving a
    // town clears or frees trees around it and leaves the rest where they were.
    for (float x = -kContinentHalfWidth; x < kContinentHalfWidth; x += kStep, ++index) {
      const float px = x + (Hash01(index, 7) - 0.5f) * kStep;
      const float pz = z + (Hash01(index, 13) - 0.5f) * kStep;
      if (Forestness(px, pz) < 0.56f) continue;
      const float h = MapTerrainHeight(px, pz);
      if (h < 0.3f || h > 2.5f) continue;
      // Houses stand up to 0.65 from the town's point, so 1.3 leaves a clear ring around them.
      const bool nearTown = std::any_of(towns.begin(), towns.end(), [&](const vec3& t) {
        return std::hypot(t.x - px, t.z - pz) < 1.3f;
      });
      if (nearTown) continue;
      const float s = 0.7f + Hash01(index, 29) * 0.6f;
      const Color leaves = Mix(palette::kForest, {0.30f, 0.55f, 0.26f, 1}, Hash01(index, 31));
      // Sunk by 0.05 so that trunks on a slope do not hover. The offsets below grow with s, which
      // keeps the crown overlapping the trunk's top at every size.
      const vec3 base{px, h - 0.05f, pz};
      AppendMesh(*forest, *trunk, Trs(base + vec3(0, 0.15f * s, 0), quat(1, 0, 0, 0), vec3(s)),
                 art::palette::kBark);
      AppendMesh(*forest, *crown, Trs(base + vec3(0, 0.22f * s, 0), quat(1, 0, 0, 0), vec3(s)),
                 leaves);
    }
  }
  return MergedObject(scene, "Forests", forest, parent);
}

SceneObject& BuildMapTowns(Scene& scene, const std::vector<vec3>& towns, Transform* parent) {
  const auto box = Mesh::Box();
  const auto roof = Mesh::Cone(0.75f, 0.8f, 4);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Towns";
  for (size_t t = 0; t < towns.size(); ++t) {
    // Gives 3 to 5 houses, or 6 if the hash is exactly 1. The second arguments of the hashes are
    // kept apart (3, from 5 up, from 40 up, from 60 up), so count, place, height and colour do not
    // follow one another.
    const int houses = 3 + static_cast<int>(Hash01(static_cast<int>(t), 3) * 3.0f);
    for (int i = 0; i < houses; ++i) {
      const float angle = Hash01(static_cast<int>(t), i * 2 + 5) * 2.0f * kPi;
      // The first house stands on the point itself and is the tallest, 0.42 against at most 0.36
      // for the others.
      const float distance = i == 0 ? 0.0f : 0.3f + Hash01(static_cast<int>(t), i * 2 + 6) * 0.35f;
      const vec3 spot = towns[t] + vec3(std::cos(angle) * distance, 0, std::sin(angle) * distance);
      const float ground = MapTerrainHeight(spot.x, spot.z);
      const float height = i == 0 ? 0.42f : 0.22f + Hash01(static_cast<int>(t), i + 40) * 0.14f;
      const float width = 0.24f;
      const quat turn = EulerDegrees({0, angle * kRadToDeg, 0});
      const Color wall = Hash01(static_cast<int>(t), i + 60) < 0.7f ? art::palette::kWall
                                                                    : Color{0.78f, 0.84f, 0.90f, 1};
      AppendMesh(
          *mesh, *box,
          Trs({spot.x, ground + height * 0.5f - 0.03f, spot.z}, turn, {width, height, width}),
          wall);
      // A cone with four sides makes a pyramid, and the extra 45 degrees line its edges up with
      // the walls. Its corners reach 0.171 from the middle, just past the wall corners at 0.170.
      AppendMesh(*mesh, *roof,
                 Trs({spot.x, ground + height - 0.03f, spot.z}, turn * EulerDegrees({0, 45, 0}),
                     {width * 0.95f, 0.2f, width * 0.95f}),
                 art::palette::kRoof);
    }
  }
  return MergedObject(scene, "Towns", mesh, parent);
}

SceneObject& BuildCompass(Scene& scene, const vec3& at, Transform* parent) {
  SceneObject& compass = scene.CreateObject("Compass", parent);
  compass.transform().SetPosition(at);
  auto rose = std::make_shared<Mesh>();
  const auto needle = Mesh::Cone(0.35f, 2.4f, 4);
  // Even steps are the four main points, and step 0, in red, points north along +z. The diagonals
  // are 0.6 as long, 1.44 against 2.4.
  for (int i = 0; i < 8; ++i) {
    const float yaw = 45.0f * static_cast<float>(i);
    const bool main = i % 2 == 0;
    const Color color =
        i == 0 ? Color{0.86f, 0.22f, 0.18f, 1} : (main ? palette::kRouteFlown : palette::kBeach);
    // A cone laid on its side points its tip along the yaw; the diagonals are shorter.
    AppendMesh(*rose, *needle,
               Trs(vec3(0.0f, 0.05f, 0.0f), EulerDegrees({90, yaw, 0}),
                   main ? vec3(1.0f, 1.0f, 0.25f) : vec3(0.7f, 0.6f, 0.2f)),
               color);
  }
  MergedObject(scene, "Rose", rose, &compass.transform());
  // Two cones base to base, the second turned upside down. They form an object of their own so
  // that the gem can spin without the rose.
  auto gem = std::make_shared<Mesh>();
  const auto half = Mesh::Cone(0.45f, 0.7f, 4);
  AppendMesh(*gem, *half, mat4(1.0f), {0.55f, 0.85f, 0.95f, 1});
  AppendMesh(*gem, *half, Trs(vec3(0.0f), EulerDegrees({180, 0, 0}), vec3(1.0f)),
             {0.35f, 0.65f, 0.85f, 1});
  MergedObject(scene, "CompassGem", gem, &compass.transform())
      .transform()
      .SetLocalPosition({0, 1.6f, 0});
  return compass;
}

SceneObject& BuildCircleArrow(Scene& scene, Transform* parent) {
  SceneObject& arrow = scene.CreateObject("CircleArrow", parent);
  const auto accent = Material::Lit(palette::kRouteNext);
  // The arrow's own z points down once laid: its parts sit at negative z, above the ground.
  art::MeshObject(scene, "Ring", Mesh::Torus(0.8f, 0.1f, 20, 5), accent, {0, 0, -0.35f},
                  &arrow.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  // Turned so that its tip points at the ring: the base is at 1.55 and the tip at 0.95, just
  // outside the ring's edge at 0.9. The shaft below begins at that base and runs to 2.45.
  art::MeshObject(scene, "ArrowHead", Mesh::Cone(0.32f, 0.6f, 4), accent, {1.55f, 0, -0.35f},
                  &arrow.transform())
      .transform()
      .SetLocalEulerAngles({0, 0, 90});
  art::MeshObject(scene, "ArrowShaft", Mesh::Box({0.9f, 0.14f, 0.14f}), accent, {2.0f, 0, -0.35f},
                  &arrow.transform());
  return arrow;
}

std::shared_ptr<Mesh> FlownRouteMesh(const std::vector<vec3>& stops) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "FlownRoute";
  const auto dot = Mesh::Cylinder(0.09f, 0.05f, 6);
  for (size_t i = 1; i < stops.size(); ++i) {
    const vec3 a = stops[i - 1], b = stops[i];
    const float length = glm::distance(vec3(a.x, 0, a.z), vec3(b.x, 0, b.z));
    // A leg of 4 units gives 8 steps and 9 dots, half a unit apart, with one on each stop. Fewer
    // than two stops yield an empty mesh.
    const int dots = std::max(2, static_cast<int>(length / 0.45f));
    for (int k = 0; k <= dots; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(dots);
      const vec3 p = glm::mix(a, b, t);
      // The stops' own heights are not used: each dot follows the land beneath it, or sea level
      // where the route crosses water.
      const float ground = std::max(MapTerrainHeight(p.x, p.z), 0.0f);
      AppendMesh(*mesh, *dot, Trs({p.x, ground + 0.25f, p.z}, quat(1, 0, 0, 0), vec3(1.0f)),
                 palette::kRouteFlown);
    }
  }
  return mesh;
}

std::shared_ptr<Mesh> NextLegMesh(const vec3& from, const vec3& to) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "NextLeg";
  const auto dash = Mesh::Box({0.12f, 0.06f, 1.0f});
  const float length = glm::distance(from, to);
  const int dashes = std::max(3, static_cast<int>(length / 0.55f));
  // The arc rises by a quarter of the leg's length, capped at 1.6 from 6.4 units on. The middle of
  // a 4 unit leg is lifted by 0.4 + 1.0.
  const auto along = [&](float t) {
    vec3 p = glm::mix(from, to, t);
    p.y += 0.4f + std::sin(t * kPi) * std::min(1.6f, length * 0.25f);
    return p;
  };
  for (int k = 0; k < dashes; ++k) {
    // Each dash fills the middle 60 percent of its slot, which leaves equal gaps between dashes
    // and half a gap at both ends.
    const float t0 = (static_cast<float>(k) + 0.2f) / static_cast<float>(dashes);
    const float t1 = (static_cast<float>(k) + 0.8f) / static_cast<float>(dashes);
    const vec3 a = along(t0), b = along(t1);
    const float piece = glm::distance(a, b);
    // A dash without length has no direction to look along. If from and to coincide, each piece is
    // dropped and the mesh stays empty.
    if (piece <= 1e-4f) continue;
    AppendMesh(*mesh, *dash, Trs((a + b) * 0.5f, LookRotation(b - a), {1.0f, 1.0f, piece}),
               palette::kRouteNext);
  }
  return mesh;
}

void AppendMesh(Mesh& target, const Mesh& source, const mat4& transform, const Color& color) {
  // The inverse transpose keeps normals upright on their faces when the scale is uneven, as on the
  // flattened needles. A scale of 0 on an axis cannot be inverted.
  const mat3 normalMatrix = glm::transpose(glm::inverse(mat3(transform)));
  const auto append = [&](size_t v) {
    target.positions.push_back(vec3(transform * vec4(source.positions[v], 1.0f)));
    target.normals.push_back(v < source.normals.size()
                                 ? SafeNormalize(normalMatrix * source.normals[v])
                                 : vec3(0, 1, 0));
    // Colours are multiplied, so a source without any takes the given colour as it is.
    const Color base = v < source.colors.size() ? source.colors[v] : Color{1, 1, 1, 1};
    target.colors.push_back(
        {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a});
    target.uvs.push_back(v < source.uvs.size() ? source.uvs[v] : vec2(0.0f));
  };
  // The target keeps no index list: every three vertices make a triangle.
  if (source.indices.empty()) {
    for (size_t v = 0; v < source.positions.size(); ++v) append(v);
  } else {
    for (uint32_t v : source.indices) append(v);
  }
}

}  // namespace map_art
