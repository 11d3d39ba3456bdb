#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// Triangles for a mesh collider, in the object's local units; shared by every collider that
// uses them and never changed once made.
struct CollisionMesh {
  std::vector<vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};
using CollisionMeshPtr = std::shared_ptr<const CollisionMesh>;

// A triangle mesh. A concave mesh (the default) is meant for static scenery and kinematic
// bodies: it collides with dynamic bodies but a dynamic body made of it falls through other
// concave shapes. With `convex` set the collider is the convex hull of the vertices, which any
// body can use.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::Mesh) {}

  const CollisionMeshPtr& mesh() const { return _mesh; }
  void SetMesh(CollisionMeshPtr mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
  }
  bool convex() const { return _convex; }
  void SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
  }

 private:
  CollisionMeshPtr _mesh;
  bool _convex = false;
};

}  // namespace engine
