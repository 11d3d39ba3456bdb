#include "engine/render/mesh.h"

// The shape generators: boxes, round shapes with their simpler versions, quads and height fields.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// The cells [first.x, first.x + count.x) x [first.y, first.y + count.y) of a grid of
// columns x rows cells over u and v in [0, 1]: their points from a parametric function,
// triangulated. A part has exactly the points and triangles the whole grid has there.
std::shared_ptr<Mesh> GridPart(int columns, int rows, glm::ivec2 first, glm::ivec2 count,
                               const std::function<vec3(float u, float v)>& point) {
  auto mesh = std::make_shared<Mesh>();
  for (int r = first.y; r <= first.y + count.y; ++r) {
    for (int c = first.x; c <= first.x + count.x; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(columns);
      const float v = static_cast<float>(r) / static_cast<float>(rows);
      mesh->positions.push_back(point(u, v));
      mesh->uvs.emplace_back(u, v);
    }
  }
  const auto at = [&](int c, int r) {
    return static_cast<uint32_t>((r - first.y) * (count.x + 1) + (c - first.x));
  };
  for (int r = first.y; r < first.y + count.y; ++r) {
    for (int c = first.x; c < first.x + count.x; ++c) {
      const uint32_t a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
      // Quads collapsed at a pole give zero-area triangles; Flatten drops them.
      mesh->indices.insert(mesh->indices.end(), {a, b, e, a, e, d});
    }
  }
  return mesh;
}

// A grid of (columns + 1) x (rows + 1) points from a parametric function, triangulated.
std::shared_ptr<Mesh> Grid(int columns, int rows,
                           const std::function<vec3(float u, float v)>& point) {
  return GridPart(columns, rows, {0, 0}, {columns, rows}, point);
}

void AppendDisc(Mesh& mesh, float radius, float y, int segments) {
  const auto base = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.emplace_back(0.0f, y, 0.0f);
  mesh.uvs.emplace_back(0.5f, 0.5f);
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    mesh.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    mesh.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  for (int i = 0; i < segments; ++i) {
    mesh.indices.insert(mesh.indices.end(), {base, base + 1 + static_cast<uint32_t>(i),
                                             base + 1 + static_cast<uint32_t>((i + 1) % segments)});
  }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, std::string name,
                             const std::function<vec3(const vec3&)>& inside) {
  mesh->name = std::move(name);
  mesh->Flatten();
  mesh->OrientAway(inside);
  return mesh;
}

vec3 Origin(const vec3&) {
  return vec3(0.0f);
}

// How far a regular polygon of `sides` inscribed in a circle of `radius` comes inside it.
float ChordError(float radius, int sides) {
  return radius * (1.0f - std::cos(kPi / static_cast<float>(sides)));
}

// Gives a round shape its simpler version, made with half the sides (nothing when `simpler` is
// null, the shape being as simple as it may get).
std::shared_ptr<Mesh> WithCoarser(std::shared_ptr<Mesh> mesh, std::shared_ptr<Mesh> simpler,
                                  float error) {
  if (simpler) {
    mesh->coarser = std::move(simpler);
    mesh->coarserError = error;
  }
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const vec3& size, float maxCell) {
  auto mesh = std::make_shared<Mesh>();
  const vec3 h = size * 0.5f;
  // The places along each axis where the cells meet, worked out once, so that the sides that
  // share an edge put their corners on it at exactly the same points.
  std::array<std::vector<float>, 3> steps;
  for (int axis = 0; axis < 3; ++axis) {
    const int cells =
        maxCell > 0.0f ? std::max(static_cast<int>(std::ceil(size[axis] / maxCell)), 1) : 1;
    for (int k = 0; k <= cells; ++k)
      steps[axis].push_back(k == cells ? h[axis]
                                       : -h[axis] + size[axis] * static_cast<float>(k) /
                                                        static_cast<float>(cells));
  }
  const vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {1.0f, -1.0f}) {
      const vec3 n = axes[axis] * sign;
      const vec3 u = axes[(axis + 1) % 3] * sign;
      const vec3 v = glm::cross(n, u);
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      // Corner (i, j) of the side: i cells along u, j along v, from its (-u, -v) corner.
      const auto along = [&](int a, float direction, size_t k) {
        const std::vector<float>& at = steps[static_cast<size_t>(a)];
        return direction > 0.0f ? at[k] : at[at.size() - 1 - k];
      };
      const size_t nu = steps[static_cast<size_t>(ua)].size() - 1;
      const size_t nv = steps[static_cast<size_t>(va)].size() - 1;
      const auto base = static_cast<uint32_t>(mesh->positions.size());
      for (size_t j = 0; j <= nv; ++j) {
        for (size_t i = 0; i <= nu; ++i) {
          vec3 p = n * h;
          p[ua] = along(ua, u[ua], i);
          p[va] = along(va, v[va], j);
          mesh->positions.push_back(p);
          mesh->uvs.emplace_back(static_cast<float>(i) / static_cast<float>(nu),
                                 static_cast<float>(j) / static_cast<float>(nv));
        }
      }
      const auto at = [&](size_t i, size_t j) {
        return base + static_cast<uint32_t>(j * (nu + 1) + i);
      };
      for (size_t j = 0; j < nv; ++j) {
        for (size_t i = 0; i < nu; ++i) {
          mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1),
                                                     at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
      }
    }
  }
  return Finish(mesh, "Box", Origin);
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = Grid(segments, rings, [radius](float u, float v) {
    const float theta = v * kPi, phi = u * 2.0f * kPi;
    return vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) *
           radius;
  });
  const int fewer = segments / 2, fewerRings = rings / 2;
  const bool simpler = fewer >= 6 && fewerRings >= 3;
  return WithCoarser(Finish(mesh, "Sphere", Origin),
                     simpler ? Sphere(radius, fewer, fewerRings) : nullptr,
                     ChordError(radius, std::min(fewer, fewerRings * 2)));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  auto mesh = Grid(segments, 1, [=](float u, float v) {
    const float phi = u * 2.0f * kPi;
    return vec3(radius * std::cos(phi), h - v * height, radius * std::sin(phi));
  });
  AppendDisc(*mesh, radius, h, segments);
  AppendDisc(*mesh, radius, -h, segments);
  const int fewer = segments / 2;
  return WithCoarser(
      Finish(mesh, "Cylinder", [](const vec3& c) { return vec3(0.0f, c.y * 0.5f, 0.0f); }),
      fewer >= 6 ? Cylinder(radius, height, fewer) : nullptr, ChordError(radius, fewer));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2) & ~1;  // even, so that a band edge lies on the equator
  const float half = std::max(height * 0.5f - radius, 0.0f);
  auto mesh = Grid(segments, rings + 1, [=](float u, float v) {
    // Rows 0..rings/2 are the top hemisphere, the middle band is the body, then the bottom.
    const float row = v * static_cast<float>(rings + 1);
    const float hemi = static_cast<float>(rings) * 0.5f;
    float theta;
    float offset;
    if (row <= hemi) {
      theta = row / hemi * kPi * 0.5f;
      offset = half;
    } else {
      theta = kPi * 0.5f + (row - hemi - 1.0f) / hemi * kPi * 0.5f;
      offset = -half;
    }
    theta = std::clamp(theta, 0.0f, kPi);
    const float phi = u * 2.0f * kPi;
    return vec3(std::sin(theta) * std::cos(phi) * radius, std::cos(theta) * radius + offset,
                std::sin(theta) * std::sin(phi) * radius);
  });
  const int fewer = segments / 2, fewerRings = rings / 2;
  const bool simpler = fewer >= 6 && fewerRings >= 4;
  return WithCoarser(
      Finish(mesh, "Capsule",
             [half](const vec3& c) { return vec3(0.0f, std::clamp(c.y, -half, half), 0.0f); }),
      simpler ? Capsule(radius, height, fewer, fewerRings) : nullptr,
      ChordError(radius, std::min(fewer, fewerRings)));
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto mesh = Grid(segments, 1, [=](float u, float v) {
    const float phi = u * 2.0f * kPi;
    const float r = radius * v;
    return vec3(r * std::cos(phi), height * (1.0f - v), r * std::sin(phi));
  });
  AppendDisc(*mesh, radius, 0.0f, segments);
  const int fewer = segments / 2;
  return WithCoarser(
      Finish(mesh, "Cone", [height](const vec3&) { return vec3(0.0f, height * 0.3f, 0.0f); }),
      fewer >= 6 ? Cone(radius, height, fewer) : nullptr, ChordError(radius, fewer));
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tube, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  auto mesh = Grid(segments, sides, [=](float u, float v) {
    const float phi = u * 2.0f * kPi, theta = v * 2.0f * kPi;
    const float r = radius + tube * std::cos(theta);
    return vec3(r * std::cos(phi), tube * std::sin(theta), r * std::sin(phi));
  });
  mesh = Finish(mesh, "Torus", [radius](const vec3& c) {
    const vec3 flat(c.x, 0.0f, c.z);
    return SafeNormalize(flat) * radius;
  });
  // Half the segments around, and the tube's sides halved down to three.
  const int fewer = segments / 2, fewerSides = std::max(sides / 2, 3);
  return WithCoarser(mesh, fewer >= 6 ? Torus(radius, tube, fewer, fewerSides) : nullptr,
                     ChordError(radius + tube, fewer) + ChordError(tube, fewerSides));
}

std::shared_ptr<Mesh> Mesh::Quad(const vec2& size) {
  auto mesh = std::make_shared<Mesh>();
  const vec2 h = size * 0.5f;
  // Seen from -z looking along +z, x runs right and y up.
  mesh->positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
  // v = 0 is the top row of an image (textures are stored top row first).
  mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  mesh->name = "Quad";
  mesh->Flatten();
  return mesh;
}

namespace {

// The point of a height field at (u, v): the nearest sample's height.
std::function<vec3(float, float)> HeightFieldPoint(const std::vector<float>& heights, int columns,
                                                   int rows, const vec3& size) {
  return [&heights, columns, rows, size](float u, float v) {
    const int c = static_cast<int>(std::lround(u * static_cast<float>(columns - 1)));
    const int r = static_cast<int>(std::lround(v * static_cast<float>(rows - 1)));
    const size_t i = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
    const float h = i < heights.size() ? heights[i] : 0.0f;
    return vec3(u * size.x, h * size.y, v * size.z);
  };
}

std::shared_ptr<Mesh> HeightFieldCells(const std::vector<float>& heights, int columns, int rows,
                                       const vec3& size,
                                       const std::function<Color(const vec3&, const vec3&)>& color,
                                       glm::ivec2 first, glm::ivec2 count) {
  auto mesh =
      GridPart(columns - 1, rows - 1, first, count, HeightFieldPoint(heights, columns, rows, size));
  mesh = Finish(mesh, "Terrain", [](const vec3& c) { return c - kUp; });
  if (color) mesh->ColorFaces(color);
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::HeightField(
    const std::vector<float>& heights, int columns, int rows, const vec3& size,
    const std::function<Color(const vec3&, const vec3&)>& color) {
  columns = std::max(columns, 2);
  rows = std::max(rows, 2);
  return HeightFieldCells(heights, columns, rows, size, color, {0, 0}, {columns - 1, rows - 1});
}

std::vector<std::shared_ptr<Mesh>> Mesh::HeightFieldTiles(
    std::vector<float> heights, int columns, int rows, const vec3& size,
    std::function<Color(const vec3&, const vec3&)> color, glm::ivec2 tiles) {
  columns = std::max(columns, 2);
  rows = std::max(rows, 2);
  const glm::ivec2 cells(columns - 1, rows - 1);
  tiles = glm::clamp(tiles, glm::ivec2(1), cells);
  // Shared by every tile, for as long as any of them may need making again.
  const auto samples = std::make_shared<const std::vector<float>>(std::move(heights));
  const auto paint =
      std::make_shared<const std::function<Color(const vec3&, const vec3&)>>(std::move(color));
  const auto point = HeightFieldPoint(*samples, columns, rows, size);
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int ty = 0; ty < tiles.y; ++ty) {
    for (int tx = 0; tx < tiles.x; ++tx) {
      const glm::ivec2 first(tx * cells.x / tiles.x, ty * cells.y / tiles.y);
      const glm::ivec2 count =
          glm::ivec2((tx + 1) * cells.x / tiles.x, (ty + 1) * cells.y / tiles.y) - first;
      auto tile = std::make_shared<Mesh>();
      tile->name = "Terrain";
      // What a made tile would have: the bounds of its points, two triangles a cell (a height
      // field's cells are never flat in x and z) and faces of one normal and colour each.
      Bounds b{point(static_cast<float>(first.x) / static_cast<float>(cells.x),
                     static_cast<float>(first.y) / static_cast<float>(cells.y)),
               {}};
      b.max = b.min;
      for (int r = first.y; r <= first.y + count.y; ++r) {
        for (int c = first.x; c <= first.x + count.x; ++c) {
          const vec3 p = point(static_cast<float>(c) / static_cast<float>(cells.x),
                               static_cast<float>(r) / static_cast<float>(cells.y));
          b.min = glm::min(b.min, p);
          b.max = glm::max(b.max, p);
        }
      }
      tile->_bounds = b;
      tile->_boundsValid = true;
      tile->_flat = true;
      tile->_flatKnown = true;
      tile->_uploadedVertices = static_cast<size_t>(count.x) * static_cast<size_t>(count.y) * 6;
      tile->_arraysReleased = true;
      tile->_rebuild = [samples, paint, columns, rows, size, first, count](Mesh& into) {
        auto made = HeightFieldCells(*samples, columns, rows, size, *paint, first, count);
        into.positions = std::move(made->positions);
        into.normals = std::move(made->normals);
        into.colors = std::move(made->colors);
        into.uvs = std::move(made->uvs);
        into.indices = std::move(made->indices);
      };
      meshes.push_back(std::move(tile));
    }
  }
  return meshes;
}

}  // namespace engine
