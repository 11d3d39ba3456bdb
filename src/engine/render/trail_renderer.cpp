#include "engine/render/trail_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/render_mesh_util.h"
#include "engine/render/render_system.h"

namespace engine {

void TrailRenderer::CollectDraws(DrawList& list, const Camera& camera) {
  if (_points.size() < 2 || time <= 0.0f) return;
  if (materials.empty()) materials.push_back(Material::Create("Sprites/Default"));
  Material* material = materials.front().get();
  if (material == nullptr) return;
  if (!_strip) _strip = std::make_shared<Mesh>();
  Mesh& strip = *_strip;
  strip.positions.clear();
  strip.normals.clear();
  strip.colors.clear();
  strip.uvs.clear();
  strip.indices.clear();

  const float now = Time::gameTime();
  const vec3 eye = camera.transform().position();
  const size_t n = _points.size();
  // Newest point first: the ribbon starts at the object.
  for (size_t k = 0; k < n; ++k) {
    const size_t i = n - 1 - k;
    const vec3 p = _points[i].position;
    // Neighbours on both sides give the direction; at either end the point itself stands in for
    // the missing one.
    const vec3 ahead = _points[i + 1 < n ? i + 1 : i].position;
    const vec3 behind = _points[i > 0 ? i - 1 : i].position;
    const vec3 along = SafeNormalize(ahead - behind);
    vec3 side = SafeNormalize(glm::cross(along, eye - p));
    // A trail pointing straight at the eye has no sideways direction, so a fixed one is used.
    if (side == vec3(0.0f)) side = kUp;
    const float t = Clamp01((now - _points[i].birthTime) / time);
    // With widths 0.1 to 0 and a point halfway through its life, t = 0.5 gives a half width of
    // 0.025.
    const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
    const Color c = Lerp(startColor, endColor, t);
    const float u = static_cast<float>(k) / static_cast<float>(n - 1);
    strip.positions.push_back(p + side * half);
    strip.positions.push_back(p - side * half);
    strip.normals.insert(strip.normals.end(), 2, SafeNormalize(eye - p));
    strip.colors.insert(strip.colors.end(), 2, c);
    strip.uvs.emplace_back(u, 0.0f);
    strip.uvs.emplace_back(u, 1.0f);
    if (k > 0) {
      const auto a = static_cast<uint32_t>(2 * (k - 1));
      // Joins the previous pair of vertices to this one: k = 1 gives triangles 0, 1, 2 and 1, 3,
      // 2.
      strip.indices.insert(strip.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  strip.MarkChanged();
  // The vertices are already in world space, hence the identity matrix.
  list.Add(strip, *material, mat4(1.0f), sortingOrder, true);
}

void TrailRenderer::AddLook(LookHash& look) const {
  // A trail of two points or more fades as game time passes, even where nothing moves.
  look.Add(_points.size());
  if (!_points.empty()) {
    look.Add(_points.front().position);
    look.Add(_points.back().position);
  }
  if (_points.size() > 1) look.Add(Time::gameTime());
}

}  // namespace engine
