#pragma once

#include "engine/core/math.h"

// Noise and randomness for laying out the game's worlds: the same on every run, so that the
// country, the map and their dressing look the same every time.
namespace world {

// Fractal noise, about [0, 1]: `octaves` layers of Perlin noise, each `lacunarity` times finer
// and half as strong as the one before, starting at `frequency`; layer i is shifted by
// (shiftX * i, shiftZ) so that the layers do not line up.
struct FbmShape {
  float frequency = 1.0f;
  float lacunarity = 2.0f;
  float shiftX = 0.0f;
  float shiftZ = 0.0f;
};
float Fbm(float x, float z, int octaves, const FbmShape& shape);

// A value in [0, 1] for a pair of integers (a cell, an index).
float Hash01(int a, int b);

// A small generator for layouts: a stream of values in [0, 1] from a seed.
struct LayoutRandom {
  unsigned state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) & 0xFFFFFF) / 16777215.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Colours of the worlds' meshes: `c` brightened or darkened by `f`, and a blend of `a` towards
// `b` by `t` (clamped to [0, 1]; opaque).
engine::Color Shade(const engine::Color& c, float f);
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t);

}  // namespace world
