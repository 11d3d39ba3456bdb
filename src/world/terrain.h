#pragma once

#include <vector>

#include "engine/core/math.h"

// The shapes of the game's two worlds, as numbers: what the scenes build their terrain from,
// and what the level, the map and the self-playing pilot measure against.
namespace world {

// The flight country: a wide plain with gentle hills where the level is flown, rising to
// mountains all round. Heights are world units; the plain is near 0.
float FlightTerrainHeight(float x, float z);
// How far from the middle the plain reaches before the mountains start rising.
inline constexpr float kFlightPlainRadius = 330.0f;

// The world map's continent: the half extents (x east, z north) in map units, where
// neighbouring towns stand about 4 units apart.
inline constexpr float kContinentHalfWidth = 40.0f;
inline constexpr float kContinentHalfDepth = 25.0f;
// The spacing of the pattern the map points are laid out on.
inline constexpr float kPointSpacing = 4.0f;
// The most points the map may have: one per town name.
inline constexpr int kMaxPoints = 138;

// Height of the map's ground above the sea (negative under water), in map units.
float MapTerrainHeight(float x, float z);

// The map points, in index order: a jittered hexagonal pattern over the continent's lowland
// (never in the sea, on a beach or on a mountain top), ordered west to east, at most kMaxPoints.
// Always the same points.
std::vector<engine::vec3> MapPointPositions();

}  // namespace world
