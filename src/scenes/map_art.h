#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "world/terrain.h"

// The world map's procedural art: a low-poly island continent in a wide sea, with beaches,
// grassland, forests and a spine of snowy mountains, a little town at every map point, the
// pilot's route drawn over the land, the arrow laid on the destination and a compass rose out at
// sea. Map units are small: neighbouring towns stand about 4 units apart, which is the scale the
// destination search (closer than 6, 8 or 9 units) is made for.
namespace map_art {

using engine::Color;
using engine::Mesh;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::vec3;

namespace palette {
inline constexpr Color kDeepSea{0.10f, 0.30f, 0.52f, 1};
inline constexpr Color kShallowSea{0.22f, 0.58f, 0.70f, 1};
inline constexpr Color kBeach{0.90f, 0.83f, 0.62f, 1};
inline constexpr Color kMeadow{0.50f, 0.70f, 0.32f, 1};
inline constexpr Color kForest{0.20f, 0.44f, 0.22f, 1};
inline constexpr Color kRock{0.52f, 0.47f, 0.42f, 1};
inline constexpr Color kSnow{0.95f, 0.96f, 0.98f, 1};
// The route already flown, and the leg about to be flown.
inline constexpr Color kRouteFlown{0.98f, 0.97f, 0.92f, 1};
inline constexpr Color kRouteNext{0.98f, 0.56f, 0.16f, 1};
// Label squares: the pilot's point (the destination's turns pure green when the camera heads
// there).
inline constexpr Color kCurrentSquare{1.0f, 0.78f, 0.22f, 1};
inline constexpr Color kLabelPlate{0.06f, 0.10f, 0.20f, 0.72f};
}  // namespace palette

// The continent's shape and its points: world/terrain.h. The sea around it reaches this far.
using world::kContinentHalfDepth;
using world::kContinentHalfWidth;
using world::kMaxPoints;
using world::kPointSpacing;
inline constexpr float kSeaHalfSize = 220.0f;

// The continent and the sea around it.
SceneObject& BuildMapTerrain(Scene& scene, Transform* parent = nullptr);
// Forests where the noise says so, kept clear of the towns; one merged mesh.
SceneObject& BuildMapForests(Scene& scene, const std::vector<vec3>& towns,
                             Transform* parent = nullptr);
// A handful of houses at every town; one merged mesh.
SceneObject& BuildMapTowns(Scene& scene, const std::vector<vec3>& towns,
                           Transform* parent = nullptr);
// The compass rose out at sea; its gem (the returned object's child "CompassGem") is where a
// slow spinner goes.
SceneObject& BuildCompass(Scene& scene, const vec3& at, Transform* parent = nullptr);

// The arrow laid on the destination: a ring in its own xy plane and an arrow head on its +x side
// pointing at the centre. Laid with Euler angles (90, yaw, 90) the ring lies flat, lifted off the
// ground, and +x points along the yaw, so that with the yaw of a look back at the pilot's point
// the arrow comes in from where the pilot is.
SceneObject& BuildCircleArrow(Scene& scene, Transform* parent = nullptr);

// The flown route through `stops` in order: a dotted line just above the ground.
std::shared_ptr<Mesh> FlownRouteMesh(const std::vector<vec3>& stops);
// The leg about to be flown: dashes along an arc from `from` to `to`.
std::shared_ptr<Mesh> NextLegMesh(const vec3& from, const vec3& to);

// Appends `source` to `target`, moved by `transform` and painted `color`. Both flat-shaded.
void AppendMesh(Mesh& target, const Mesh& source, const engine::mat4& transform,
                const Color& color);

}  // namespace map_art
