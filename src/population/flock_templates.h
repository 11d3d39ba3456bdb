#pragma once

#include "engine/core/math.h"
#include "engine/core/template.h"

// Flocks of birds for the flight level: a controller with its members around it, each member a
// little low-poly bird on a trigger sphere on FLOCK_LAYER, which the members search for their
// neighbours. The triggers push nothing, so the plane flies through a flock.
namespace flock_art {

// Physics layer of the birds; the controllers search only it.
inline constexpr int FLOCK_LAYER = 9;

// Template "Bird": one member (its BoidUnit's master is set by whoever places it).
engine::Template BirdTemplate();

// Template "Flock": a BoidMaster with `members` birds within `radius` of it, all heading the
// controller's way. When `carried` is given, the first bird carries a copy of it (a pickup, say,
// whose collection then spreads the flock out). Members are placed by a fixed pattern seeded
// with `seed`, so a flock looks the same in every run.
engine::Template FlockTemplate(int members, float radius = 12.0f, engine::Template carried = {},
                               unsigned seed = 1);

}  // namespace flock_art
