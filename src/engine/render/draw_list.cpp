#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

DrawList::DrawList(const vec3& cameraPosition, const mat4& viewProjection, float viewDistance)
    : _cameraPosition(cameraPosition) {
  // The six clip planes from the rows of the view-projection matrix (left, right, bottom, top,
  // near, far), each as (normal, distance) with the inside positive.
  const mat4 m = glm::transpose(viewProjection);
  _planes[0] = m[3] + m[0];
  _planes[1] = m[3] - m[0];
  _planes[2] = m[3] + m[1];
  _planes[3] = m[3] - m[1];
  _planes[4] = m[3] + m[2];
  _planes[5] = m[3] - m[2];
  for (vec4& p : _planes) p /= std::max(glm::length(vec3(p)), 1e-6f);
  // The far plane's value at the camera is its distance along the view axis.
  const float far = glm::dot(vec3(_planes[5]), cameraPosition) + _planes[5].w;
  if (viewDistance < far) _planes[5].w -= far - viewDistance;
}

void DrawList::SetDetail(float pixelsAtUnitDistance, float pixels) {
  _pixelsAtUnitDistance = std::max(pixelsAtUnitDistance, 0.0f);
  _detailPixels = pixels;
}

DrawList::Sphere DrawList::WorldSphere(const Mesh& mesh, const mat4& model) {
  const Bounds b = mesh.bounds();
  const float scale = std::max(
      {glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
  return {vec3(model * vec4(b.center(), 1.0f)), glm::length(b.size()) * 0.5f * scale, scale};
}

bool DrawList::Visible(const Sphere& sphere) const {
  for (const vec4& p : _planes) {
    if (glm::dot(vec3(p), sphere.centre) + p.w < -sphere.radius) return false;
  }
  return true;
}

DrawItem& DrawList::Add(Mesh& mesh, Material& material, const mat4& model, int sortingOrder,
                        bool dynamic) {
  Mesh* drawn = &mesh;
  if (!dynamic) {
    const Sphere sphere = WorldSphere(mesh, model);
    if (!Visible(sphere)) {
      ++_culled;
      _scratch = DrawItem{};
      return _scratch;
    }
    // The view axis is the far plane's normal, turned away from the camera.
    const float nearestDepth =
        glm::dot(sphere.centre - _cameraPosition, -vec3(_planes[5])) - sphere.radius;
    if (mesh.coarser && nearestDepth >= _fogDetailDistance) {
      while (drawn->coarser) drawn = drawn->coarser.get();
    } else if (_pixelsAtUnitDistance > 0.0f && mesh.coarser) {
      // Measured at the nearest the mesh can come to the camera.
      const float nearest =
          std::max(glm::distance(sphere.centre, _cameraPosition) - sphere.radius, 1e-3f);
      const float pixelsPerUnit = _pixelsAtUnitDistance * sphere.scale / nearest;
      while (drawn->coarser && drawn->coarserError * pixelsPerUnit < _detailPixels)
        drawn = drawn->coarser.get();
    }
  }
  DrawItem item;
  item.mesh = drawn;
  item.material = &material;
  item.model = model;
  item.queue = material.queue();
  item.sortingOrder = sortingOrder;
  item.distance = glm::distance(vec3(model[3]), _cameraPosition);
  item.dynamic = dynamic;
  _items.push_back(item);
  return _items.back();
}

}  // namespace engine
