#pragma once

namespace engine {

// Two-dimensional Perlin gradient noise, smooth, with values in about [0, 1] (0.5 at whole
// coordinates). Fixed: the same coordinates give the same value in every run.
float PerlinNoise(float x, float y);

}  // namespace engine
