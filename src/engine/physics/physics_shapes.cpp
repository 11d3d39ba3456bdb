// Shapes: the Bullet shape of each collider, sized by its transform's scale.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {

// Bullet's margin around convex shapes, kept smaller than thin shapes.
constexpr float kConvexMargin = 0.04f;

float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

}  // namespace

// Sets both the Bullet shape and the offset that ShapePose adds to the object's position. Sizes
// take the absolute scale, as extents must be positive; a primitive's centre takes the signed one,
// so mirroring moves it to the other side. An unusable mesh or height field leaves p.shape null.
void PhysicsWorld::Impl::BuildShape(ColliderProxy& p) {
  // The shape goes before the buffers, since mesh and height field shapes read them through raw
  // pointers.
  p.shape.reset();
  p.meshArray.reset();
  p.heightData.clear();
  p.meshVertices.clear();
  p.meshIndices.clear();
  const Collider& c = *p.collider;
  const vec3 scale = c.transform().lossyScale();
  const vec3 s = glm::abs(scale);
  p.shapeScale = scale;
  p.offset = vec3(0.0f);
  switch (c.shapeType()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      const vec3 half = box.size() * s * 0.5f;
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box, so a thin box needs a smaller one: half extents (1, 0.05,
      // 1) give min(0.04, 0.025) = 0.025.
      shape->setMargin(std::min(kConvexMargin, 0.5f * std::min({half.x, half.y, half.z})));
      p.shape = std::move(shape);
      p.offset = box.center() * scale;
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      // Bullet's sphere has a single radius, so the largest scale wins: 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      p.shape = std::make_unique<btSphereShape>(sphere.radius() * std::max({s.x, s.y, s.z}));
      p.offset = sphere.center() * scale;
      break;
    }
    case ColliderShape::Wheel: {
      const auto& wheel = static_cast<const WheelCollider&>(c);
      p.shape = std::make_unique<btSphereShape>(wheel.radius() * std::max({s.x, s.y, s.z}));
      p.offset = wheel.center() * scale;
      break;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      const int axis = capsule.direction();
      const float axisScale = s[axis];
      // The height includes both caps. Along y, radius 0.5, height 2 and scale (1, 2, 3) give
      // radius 0.5 * 3 = 1.5 and cylinder 2 * 2 - 3 = 1; height 1 would give -1, raised to 0,
      // which leaves a sphere.
      const float radius = capsule.radius() * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float cylinder = std::max(0.0f, capsule.height() * axisScale - 2.0f * radius);
      if (axis == 0)
        p.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (axis == 1)
        p.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      else
        p.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      p.offset = capsule.center() * scale;
      break;
    }
    case ColliderShape::Mesh: {
      const auto& meshCollider = static_cast<const MeshCollider&>(c);
      const CollisionMesh* mesh = meshCollider.mesh().get();
      if (mesh == nullptr || mesh->vertices.empty()) break;
      if (meshCollider.convex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // With false the bounds are not updated per point, so recalcLocalAabb has to follow once
        // all points are in.
        for (const vec3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        p.shape = std::move(hull);
        break;
      }
      const size_t triangles = mesh->indices.size() / 3;
      if (triangles == 0) break;
      for (const vec3& v : mesh->vertices) {
        const vec3 w = v * scale;
        p.meshVertices.insert(p.meshVertices.end(), {w.x, w.y, w.z});
      }
      for (size_t i = 0; i < triangles * 3; ++i) {
        const uint32_t index = mesh->indices[i];
        // An index past the vertices becomes 0, which keeps Bullet's reads inside the vertex
        // buffer.
        p.meshIndices.push_back(index < mesh->vertices.size() ? static_cast<int>(index) : 0);
      }
      // Bullet keeps these pointers without copying, so both vectors must be full by now and stay
      // unchanged while the shape lives.
      p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangles), p.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(mesh->vertices.size()), p.meshVertices.data(),
          3 * static_cast<int>(sizeof(float)));
      p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
      break;
    }
    case ColliderShape::HeightField: {
      const auto& field = static_cast<const HeightFieldCollider&>(c);
      const int w = field.samplesX();
      const int l = field.samplesZ();
      if (w < 2 || l < 2 ||
          field.heights().size() < static_cast<size_t>(w) * static_cast<size_t>(l)) {
        break;
      }
      p.heightData.assign(field.heights().begin(),
                          field.heights().begin() + static_cast<std::ptrdiff_t>(w) * l);
      const auto [lo, hi] = std::minmax_element(p.heightData.begin(), p.heightData.end());
      const float minH = *lo;
      // A flat field still gets some thickness: heights that are all 0 give bounds of 0 to 0.0001.
      const float maxH = std::max(*hi, minH + 1e-4f);
      auto shape = std::make_unique<btHeightfieldTerrainShape>(w, l, p.heightData.data(), minH,
                                                               maxH, 1, false);
      const vec2 spacing = field.spacing();
      // Bullet sets samples one unit apart, so the spacing goes into the scaling. Five samples 2
      // apart at scale 1 span 8, hence an x offset of 0.5 * 4 * 2 = 4 below.
      shape->setLocalScaling(btVector3(spacing.x * s.x, s.y, spacing.y * s.z));
      p.shape = std::move(shape);
      // Bullet centres the field on the middle of its bounds; the object's origin is its corner.
      p.offset =
          vec3(0.5f * static_cast<float>(w - 1) * spacing.x * s.x, 0.5f * (minH + maxH) * s.y,
               0.5f * static_cast<float>(l - 1) * spacing.y * s.z);
      break;
    }
  }
  if (p.shape) p.shape->setUserPointer(&p);
  // Cleared even when no shape came out, so an unusable collider is not tried again until it is
  // marked dirty once more.
  p.shapeDirty = false;
}

// The offset is already scaled and only needs turning: (1, 0, 0) on an object at (5, 0, 0), half a
// turn about y, puts the shape at (4, 0, 0).
void PhysicsWorld::Impl::ShapePose(const ColliderProxy& p, vec3& position, quat& rotation) {
  const Transform& t = p.collider->transform();
  rotation = t.rotation();
  position = t.position() + rotation * p.offset;
}

}  // namespace engine
