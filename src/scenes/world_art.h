#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// The game's procedural art: the flight country, its towns and trees, the take-off platform and
// the plane with its stickman pilot. Everything is built from the renderer's low-poly shapes with
// flat-shaded vertex colours; nothing is loaded from files.
namespace art {

using engine::Color;
using engine::quat;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::vec3;

// Colours shared by the builders.
namespace palette {
inline constexpr Color kGrass{0.36f, 0.62f, 0.24f, 1};
inline constexpr Color kRock{0.50f, 0.45f, 0.39f, 1};
inline constexpr Color kSnow{0.94f, 0.96f, 0.98f, 1};
inline constexpr Color kSand{0.86f, 0.80f, 0.60f, 1};
inline constexpr Color kWater{0.22f, 0.46f, 0.70f, 1};
inline constexpr Color kBark{0.45f, 0.30f, 0.18f, 1};
inline constexpr Color kLeaves{0.20f, 0.50f, 0.22f, 1};
inline constexpr Color kWall{0.93f, 0.88f, 0.78f, 1};
inline constexpr Color kRoof{0.72f, 0.22f, 0.18f, 1};
inline constexpr Color kPlaneBody{0.86f, 0.16f, 0.12f, 1};
inline constexpr Color kPlaneWing{0.96f, 0.96f, 0.94f, 1};
inline constexpr Color kStickman{0.08f, 0.08f, 0.09f, 1};
inline constexpr Color kAsphalt{0.27f, 0.28f, 0.30f, 1};
}  // namespace palette

// An object that draws `mesh` with `material`, at `localPosition` under `parent`.
SceneObject& MeshObject(Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                        std::shared_ptr<engine::Material> material, const vec3& localPosition,
                        Transform* parent = nullptr);

// The flight country's shape: world::FlightTerrainHeight (world/terrain.h).
inline constexpr float kFlightTerrainHalfSize = 700.0f;
// The terrain object: drawn mesh and a height-field collider from the same samples.
SceneObject& BuildFlightTerrain(Scene& scene);

// A conifer (trunk and crown) standing on the ground at `at`.
SceneObject& BuildTree(Scene& scene, const vec3& at, float scale, Transform* parent = nullptr);
// A cluster of houses with red roofs around `at`; `seed` varies the layout.
SceneObject& BuildTown(Scene& scene, const vec3& at, int houses, unsigned seed,
                       Transform* parent = nullptr);
// Trees scattered over the plain with a fixed pattern, kept off a clear circle around `clearAt`.
void ScatterTrees(Scene& scene, int count, const vec3& clearAt, float clearRadius,
                  Transform* parent);

// The take-off platform: a low deck with a runway, tagged "TakeOffPlatform", with a box collider
// whose top face is at `at.y`. The runway points along +z.
SceneObject& BuildTakeOffPlatform(Scene& scene, const vec3& at);

// The plane's visible parts under `parent` (nose along +z): fuselage, wings, tail, wheels, the
// stickman pilot in the open cockpit and a propeller object named "Propeller" at the nose.
void BuildAirplaneModel(Scene& scene, Transform& parent);

// The look of the flight country: sky, fog, ambient light and a sun.
void SetUpCountrySky(Scene& scene, const Color& zenith, const Color& horizon);

}  // namespace art
