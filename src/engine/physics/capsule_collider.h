#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z): `height` is the full length
// from tip to tip (at least 2 * radius), `radius` that of the round ends.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}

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
  float height() const { return _height; }
  void SetHeight(float height) {
    _height = std::abs(height);
    ShapeChanged();
  }
  int direction() const { return _direction; }
  void SetDirection(int axis) {
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
  }

 private:
  vec3 _center{0.0f};
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine
