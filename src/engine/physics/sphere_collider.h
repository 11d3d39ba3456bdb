#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere of `radius` centred on `center`. Under a non-uniform scale the largest axis scales
// the radius.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}

  const vec3& center() const { return _center; }
  void SetCenter(const vec3& center) {
    _center = center;
    ShapeChanged();
  }
  float radius() const { return _radius; }
  void SetRadius(float radius) {
    _radius = std::abs(radius);
    ShapeChanged();
  }

 private:
  vec3 _center{0.0f};
  float _radius = 0.5f;
};

}  // namespace engine
