#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` (full edge lengths, object-local units) centred on `center`.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}

  const vec3& center() const { return _center; }
  void SetCenter(const vec3& center) {
    _center = center;
    ShapeChanged();
  }
  const vec3& size() const { return _size; }
  void SetSize(const vec3& size) {
    _size = glm::abs(size);
    ShapeChanged();
  }

 private:
  vec3 _center{0.0f};
  vec3 _size{1.0f};
};

}  // namespace engine
