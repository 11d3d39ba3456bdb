#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// Terrain from a grid of heights. Sample (i, j) sits at local (i * spacing.x, height, j *
// spacing.y), so the object's origin is the corner of sample (0, 0) at height 0. `heights` is
// row by row along z: heights[j * samplesX + i]. A grid smaller than 2 x 2, or with fewer
// heights than samples, makes no shape.
class HeightFieldCollider : public Collider {
 public:
  HeightFieldCollider() : Collider(ColliderShape::HeightField) {}

  void SetHeights(int samplesX, int samplesZ, std::vector<float> heights, vec2 spacing) {
    _samplesX = samplesX;
    _samplesZ = samplesZ;
    _heights = std::move(heights);
    _spacing = spacing;
    ShapeChanged();
  }
  int samplesX() const { return _samplesX; }
  int samplesZ() const { return _samplesZ; }
  const std::vector<float>& heights() const { return _heights; }
  vec2 spacing() const { return _spacing; }

 private:
  int _samplesX = 0;
  int _samplesZ = 0;
  std::vector<float> _heights;
  vec2 _spacing{1.0f};
};

}  // namespace engine
