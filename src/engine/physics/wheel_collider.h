#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A wheel of a body: a sphere of `radius` at `center` that the body rests on. While the wheel
// touches something, a non-zero `motorTorque` (torque units) drives the body with a force of
// motorTorque / radius along the wheel object's forward axis, applied at the wheel. A rolling
// wheel barely resists motion, so its friction, which alone sets that of its contacts, defaults
// to a small value.
class WheelCollider : public Collider {
 public:
  WheelCollider() : Collider(ColliderShape::Wheel) { SetFriction(0.02f); }

  float motorTorque = 0.0f;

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
