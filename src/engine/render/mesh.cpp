/*
 * Builds triangle meshes, works out facts about them and draws them. The solid shapes are laid out
 * as indexed grids, which Finish splits into separate flat-shaded triangles and turns outwards;
 * round ones may also carry a version with about half the sides. Drawing goes through Bind, which
 * uploads when the arrays changed, the GL context is new or the wanted corner sharing differs.
 * With a rebuild function set, Bind lets the arrays go after an upload and makes them again when
 * needed. Bounds, flatness and longest edge are cached, so they can still be answered then.
 */
#include "engine/render/mesh.h"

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
  // Points sit on cell corners, so 2 x 3 cells have 3 x 4 points. u and v are divided by the size
  // of the whole grid, not of the part, so neighbouring parts compute identical coordinates along
  // their common edge.
  auto mesh = std::make_shared<Mesh>();
  for (int r = first.y; r <= first.y + count.y; ++r) {
    for (int c = first.x; c <= first.x + count.x; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(columns);
      const float v = static_cast<float>(r) / static_cast<float>(rows);
      mesh->positions.push_back(point(u, v));
      mesh->uvs.emplace_back(u, v);
    }
  }
  // Index of grid point (c, r) within this part, whose rows are count.x + 1 points long. With
  // first (4, 2) and count (2, 3), point (5, 3) is 1 * 3 + 1 = 4.
  const auto at = [&](int c, int r) {
    return static_cast<uint32_t>((r - first.y) * (count.x + 1) + (c - first.x));
  };
  for (int r = first.y; r < first.y + count.y; ++r) {
    for (int c = first.x; c < first.x + count.x; ++c) {
      // a and b lie on row r, d and e on the next. Both triangles contain the diagonal a-e and run
      // the same way round.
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

// Appends a fan of triangles around a centre point at height y. The indices start at base, since
// the mesh may already have points. Top and bottom discs get the same winding here; OrientAway
// turns the one that faces inwards.
void AppendDisc(Mesh& mesh, float radius, float y, int segments) {
  const auto base = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.emplace_back(0.0f, y, 0.0f);
  mesh.uvs.emplace_back(0.5f, 0.5f);
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    mesh.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    mesh.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  // The modulo closes the ring: with 8 segments the last triangle uses rim points 7 and 0.
  for (int i = 0; i < segments; ++i) {
    mesh.indices.insert(mesh.indices.end(), {base, base + 1 + static_cast<uint32_t>(i),
                                             base + 1 + static_cast<uint32_t>((i + 1) % segments)});
  }
}

// Flatten has to come first, because OrientAway steps through unindexed corners and reads a normal
// for each. For a face's centroid, `inside` gives a point on the inner side of the surface.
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
  // The middle of an edge is nearest the centre, at radius * cos(pi / sides). A radius of 1 with 6
  // sides gives 1 - 0.866 = 0.134.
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

// Handles of an earlier context are left alone: in the current one the same numbers may name other
// objects.
Mesh::~Mesh() {
  if (gl::ContextAlive() && _generation == gl::ContextGeneration()) {
    if (_vao != 0) glDeleteVertexArrays(1, &_vao);
    if (_vbo != 0) glDeleteBuffers(1, &_vbo);
    if (_ibo != 0) glDeleteBuffers(1, &_ibo);
  }
}

// Takes over the name and the arrays only. The GPU buffers, cached facts, rebuild function and
// coarser version stay with the source. If the source has let its arrays go, its rebuild function
// fills the copy instead.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      uvs(other.uvs),
      indices(other.indices) {
  // A copy is a mesh of its own, arrays and all.
  if (other._arraysReleased && other._rebuild) other._rebuild(*this);
}

Bounds Mesh::bounds() const {
  // With its arrays let go, a mesh keeps the bounds they had.
  if (_boundsValid || _arraysReleased) return _bounds;
  Bounds b;
  if (!positions.empty()) {
    // Starts from the first point rather than from zero, so that a mesh far from the origin does
    // not get a box reaching back to it. A mesh without points keeps the default Bounds.
    b = {positions[0], positions[0]};
    for (const vec3& p : positions) {
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  }
  _bounds = b;
  _boundsValid = true;
  return b;
}

// True when every triangle has one normal and one colour across its three corners, which is what
// lets ShareCorners keep them at a single corner. Indexed or empty meshes, and those with a
// leftover corner, answer false.
bool Mesh::facesFlat() const {
  if (_flatKnown) return _flat;
  // The answer is stored as false before the checks, so each early return leaves it cached.
  _flatKnown = true;
  _flat = false;
  if (!indices.empty() || positions.empty() || positions.size() % 3 != 0) return false;
  const auto same = [](const auto& values, size_t i) {
    if (values.size() <= i) return true;  // all three take the default
    // The values end inside this triangle: with 4 values and i = 3, one corner has its own and two
    // would take the default, so the face counts as mixed.
    if (values.size() < i + 3) return false;
    return values[i] == values[i + 1] && values[i] == values[i + 2];
  };
  for (size_t i = 0; i < positions.size(); i += 3) {
    if (!same(normals, i) || !same(colors, i)) return false;
  }
  _flat = true;
  return true;
}

// The longest side of any triangle, cached once worked out. The infinity given for released arrays
// is not cached, so a later call with the arrays back computes the real length. Bind asks before
// it lets the arrays go, and the cached value then serves.
float Mesh::longestEdge() const {
  if (_edgeKnown) return _longestEdge;
  // Arrays let go before this was asked: nothing is known of the triangles.
  if (_arraysReleased) return std::numeric_limits<float>::infinity();
  const size_t corners = indices.empty() ? positions.size() : indices.size();
  // Reads corner i through the indices when there are some, else straight from the positions.
  const auto at = [&](size_t i) -> const vec3& {
    return positions[indices.empty() ? i : static_cast<size_t>(indices[i])];
  };
  float longest = 0.0f;
  for (size_t i = 0; i + 2 < corners; i += 3) {
    const vec3 &a = at(i), &b = at(i + 1), &c = at(i + 2);
    longest = std::max({longest, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
  }
  _longestEdge = longest;
  _edgeKnown = true;
  return longest;
}

// Finds a smaller vertex set for separate triangles with one normal and colour each. Only a
// triangle's last corner has to carry these; the other two may be any vertex at the same place.
// `source` names the original corner behind each new vertex. A quad cut into a, b, e and a, e, d
// has 6 corners at 4 places: the first triangle makes vertices 0, 1, 2 and puts its face on 0, the
// second adds vertex 3 and reuses 0, giving indices 1, 2, 0, 2, 3, 0.
Mesh::SharedCorners Mesh::ShareCorners() const {
  // One or two corners left over after the last whole triangle are dropped: 8 positions give 6.
  const size_t corners = positions.size() - positions.size() % 3;
  const auto uv = [&](size_t i) { return i < uvs.size() ? uvs[i] : vec2(0.0f); };
  const auto normal = [&](size_t i) { return i < normals.size() ? normals[i] : kUp; };
  const auto color = [&](size_t i) { return i < colors.size() ? colors[i] : Color{1, 1, 1, 1}; };
  // Corners meet where their positions and texture coordinates are the same to the bit.
  struct Place {
    float v[5];
    // Compares bytes so as to agree with the hash, which also works on the bits. 0.0 and -0.0 are
    // therefore different places.
    bool operator==(const Place& o) const { return std::memcmp(v, o.v, sizeof(v)) == 0; }
  };
  struct PlaceHash {
    size_t operator()(const Place& p) const {
      uint32_t bits[5];
      std::memcpy(bits, p.v, sizeof(bits));
      uint64_t h = 14695981039346656037ull;
      for (const uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
      // Folds the upper half into the lower, since size_t may be only 32 bits wide.
      return static_cast<size_t>(h ^ (h >> 32));
    }
  };
  SharedCorners out;
  out.source.reserve(corners / 2);
  out.indices.reserve(corners);
  std::vector<bool> carriesFace;  // per shared vertex: some triangle's last corner
  // The shared vertices at each place, usually one to three.
  std::unordered_map<Place, std::vector<uint32_t>, PlaceHash> places;
  places.reserve(corners / 2);
  const auto sameFace = [&](size_t a, size_t b) {
    return normal(a) == normal(b) && color(a) == color(b);
  };
  // Adds a shared vertex and keeps `source`, carriesFace and the place's list in step: all three
  // refer to it by the same number.
  const auto addVertex = [&](std::vector<uint32_t>& place, size_t corner, bool face) {
    const auto v = static_cast<uint32_t>(out.source.size());
    out.source.push_back(static_cast<uint32_t>(corner));
    carriesFace.push_back(face);
    place.push_back(v);
    return v;
  };
  for (size_t t = 0; t < corners; t += 3) {
    std::vector<uint32_t>* at[3];
    for (size_t k = 0; k < 3; ++k) {
      const vec3 p = positions[t + k];
      const vec2 c = uv(t + k);
      // The pointers kept in at[] survive later insertions, because an unordered_map does not move
      // its elements when it rehashes.
      std::vector<uint32_t>& place = places[Place{{p.x, p.y, p.z, c.x, c.y}}];
      // Every place gets a vertex before a last corner is chosen, so front() below has something
      // to return. It carries no face yet.
      if (place.empty()) addVertex(place, t + k, false);
      at[k] = &place;
    }
    // The corner that carries the face: a vertex already carrying the same face (the two halves
    // of a box's side share one), else one that carries none yet, else a new vertex.
    size_t last = 3;
    uint32_t lastVertex = 0;
    // First choice: a vertex that already carries this normal and colour, which needs nothing new.
    // The loop condition ends the search at the first corner that has one.
    for (size_t k = 0; k < 3 && last == 3; ++k) {
      for (const uint32_t v : *at[k]) {
        if (carriesFace[v] && sameFace(out.source[v], t)) {
          last = k;
          lastVertex = v;
          break;
        }
      }
    }
    for (size_t k = 0; k < 3 && last == 3; ++k) {
      for (const uint32_t v : *at[k]) {
        if (!carriesFace[v]) {
          // The vertex now takes its values from this corner. Position and texture coordinates are
          // the same at one place, and triangles that used the vertex so far did so as a first or
          // second corner, where its normal and colour do not count.
          out.source[v] = static_cast<uint32_t>(t + k);
          carriesFace[v] = true;
          last = k;
          lastVertex = v;
          break;
        }
      }
    }
    // Every vertex at the three places carries some other face, so the third corner gets one of
    // its own.
    if (last == 3) {
      last = 2;
      lastVertex = addVertex(*at[2], t + 2, true);
    }
    // Turned round, not mirrored: the winding stays as it was.
    out.indices.push_back(at[(last + 1) % 3]->front());
    out.indices.push_back(at[(last + 2) % 3]->front());
    out.indices.push_back(lastVertex);
  }
  return out;
}

// Gives each triangle three vertices of its own with the face's normal, and leaves the mesh
// without indices. A quad of 4 points and 6 indices becomes 6 vertices. Earlier normals are
// discarded; missing colours become white and missing texture coordinates zero.
void Mesh::Flatten() {
  std::vector<uint32_t> order = indices;
  // A mesh without indices gets the plain order 0, 1, 2 and so on, so one loop handles both kinds.
  if (order.empty()) {
    order.resize(positions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  }
  std::vector<vec3> p, n;
  std::vector<Color> c;
  std::vector<vec2> t;
  for (size_t i = 0; i + 2 < order.size(); i += 3) {
    const vec3 a = positions[order[i]], b = positions[order[i + 1]], d = positions[order[i + 2]];
    const vec3 cross = glm::cross(b - a, d - a);
    const float area = glm::length(cross);
    // The cross product's length is twice the triangle's area. Skipping tiny ones also avoids
    // dividing by zero for the normal.
    if (area < 1e-9f) continue;
    const vec3 normal = cross / area;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = order[i + k];
      p.push_back(positions[v]);
      n.push_back(normal);
      c.push_back(v < colors.size() ? colors[v] : Color{1, 1, 1, 1});
      t.push_back(v < uvs.size() ? uvs[v] : vec2(0.0f));
    }
  }
  positions = std::move(p);
  normals = std::move(n);
  colors = std::move(c);
  uvs = std::move(t);
  indices.clear();
  MarkChanged();
}

// Turns round each triangle whose normal points towards its inner point. A centroid at (0, 2, 0)
// with the inner point at the origin and normal (0, -1, 0) gives a dot product of -2, so it is
// flipped. Needs the arrays as Flatten leaves them: no indices, and a normal, colour and texture
// coordinate for each position.
void Mesh::OrientAway(const std::function<vec3(const vec3&)>& inside) {
  for (size_t i = 0; i + 2 < positions.size(); i += 3) {
    const vec3 centroid = (positions[i] + positions[i + 1] + positions[i + 2]) / 3.0f;
    if (glm::dot(normals[i], centroid - inside(centroid)) < 0.0f) {
      // Swapping two corners reverses the winding, and their colours and texture coordinates have
      // to move along. The normal is negated to match.
      std::swap(positions[i + 1], positions[i + 2]);
      std::swap(colors[i + 1], colors[i + 2]);
      std::swap(uvs[i + 1], uvs[i + 2]);
      normals[i] = normals[i + 1] = normals[i + 2] = -normals[i];
    }
  }
  MarkChanged();
}

void Mesh::SetColor(const Color& color) {
  colors.assign(positions.size(), color);
  MarkChanged();
}

// Calls `color` once per triangle with its centroid and normal and gives the result to all three
// corners, so faces stay uniform for facesFlat. Like OrientAway it expects unindexed triangles
// with normals.
void Mesh::ColorFaces(const std::function<Color(const vec3&, const vec3&)>& color) {
  colors.resize(positions.size());
  for (size_t i = 0; i + 2 < positions.size(); i += 3) {
    const vec3 centroid = (positions[i] + positions[i + 1] + positions[i + 2]) / 3.0f;
    colors[i] = colors[i + 1] = colors[i + 2] = color(centroid, normals[i]);
  }
  MarkChanged();
}

// Sorts whole triangles into square cells over x and z by their centroids. No triangle is cut, so
// a tile may reach beyond its cell. The tiles have no indices, and cells without triangles produce
// no tile.
std::vector<std::shared_ptr<Mesh>> Mesh::SplitIntoTiles(float tileSize) const {
  std::vector<std::shared_ptr<Mesh>> tiles;
  // Written as a negated comparison so that a NaN tile size is refused as well.
  if (positions.empty() || !(tileSize > 0.0f)) return tiles;
  const Bounds b = bounds();
  const auto cells = [&](float extent) {
    // An extent of 25 with tiles of 10 gives ceil(2.5) = 3 cells. The lower limit of 1 serves a
    // mesh that is flat along the axis; the upper one bounds the size of the grid vector.
    return std::clamp(static_cast<int>(std::ceil(extent / tileSize)), 1, 4096);
  };
  const int columns = cells(b.size().x), rows = cells(b.size().z);
  std::vector<std::shared_ptr<Mesh>> grid(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  const size_t corners = indices.empty() ? positions.size() : indices.size();
  const auto corner = [&](size_t i) { return indices.empty() ? i : size_t{indices[i]}; };
  for (size_t i = 0; i + 2 < corners; i += 3) {
    const vec3 centroid =
        (positions[corner(i)] + positions[corner(i + 1)] + positions[corner(i + 2)]) / 3.0f;
    // The clamp catches centroids on the far edge: with an extent of 30 and tiles of 10 there are
    // 3 columns, and an offset of 30 gives 3, which becomes column 2. It also gathers what lies
    // beyond a capped grid into the last column.
    const int column =
        std::clamp(static_cast<int>((centroid.x - b.min.x) / tileSize), 0, columns - 1);
    const int row = std::clamp(static_cast<int>((centroid.z - b.min.z) / tileSize), 0, rows - 1);
    auto& tile =
        grid[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    if (!tile) {
      tile = std::make_shared<Mesh>();
      tile->name = name;
    }
    for (size_t k = i; k < i + 3; ++k) {
      const size_t v = corner(k);
      tile->positions.push_back(positions[v]);
      // Missing values get what an upload would give them.
      if (!normals.empty()) tile->normals.push_back(v < normals.size() ? normals[v] : kUp);
      if (!colors.empty())
        tile->colors.push_back(v < colors.size() ? colors[v] : Color{1, 1, 1, 1});
      if (!uvs.empty()) tile->uvs.push_back(v < uvs.size() ? uvs[v] : vec2(0.0f));
    }
  }
  for (auto& tile : grid) {
    if (tile) tiles.push_back(std::move(tile));
  }
  return tiles;
}

// Builds each side as its own grid of cells, with texture coordinates running from 0 to 1 across
// the side. Cells are at most maxCell long; a maxCell of 0 or less leaves one cell per side.
std::shared_ptr<Mesh> Mesh::Box(const vec3& size, float maxCell) {
  auto mesh = std::make_shared<Mesh>();
  const vec3 h = size * 0.5f;
  // The places along each axis where the cells meet, worked out once, so that the sides that
  // share an edge put their corners on it at exactly the same points.
  std::array<std::vector<float>, 3> steps;
  for (int axis = 0; axis < 3; ++axis) {
    const int cells =
        maxCell > 0.0f ? std::max(static_cast<int>(std::ceil(size[axis] / maxCell)), 1) : 1;
    // A size of 5 with maxCell 2 gives 3 cells, meeting at -2.5, -0.833, 0.833 and 2.5. The last
    // place is h itself rather than a computed value, so rounding cannot shift it.
    for (int k = 0; k <= cells; ++k)
      steps[axis].push_back(k == cells ? h[axis]
                                       : -h[axis] + size[axis] * static_cast<float>(k) /
                                                        static_cast<float>(cells));
  }
  const vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {1.0f, -1.0f}) {
      // n points out of the side, and u and v span it. Each lies along one coordinate axis, so the
      // sign of its single component tells along() which way to walk.
      const vec3 n = axes[axis] * sign;
      const vec3 u = axes[(axis + 1) % 3] * sign;
      const vec3 v = glm::cross(n, u);
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      // Corner (i, j) of the side: i cells along u, j along v, from its (-u, -v) corner.
      const auto along = [&](int a, float direction, size_t k) {
        const std::vector<float>& at = steps[static_cast<size_t>(a)];
        // For a negative direction the list is read from its far end instead of negating values,
        // so opposite directions still use the very same floats.
        return direction > 0.0f ? at[k] : at[at.size() - 1 - k];
      };
      const size_t nu = steps[static_cast<size_t>(ua)].size() - 1;
      const size_t nv = steps[static_cast<size_t>(va)].size() - 1;
      const auto base = static_cast<uint32_t>(mesh->positions.size());
      for (size_t j = 0; j <= nv; ++j) {
        for (size_t i = 0; i <= nu; ++i) {
          // n * h fixes the coordinate across the side at plus or minus the half size; the next
          // two lines fill in the others.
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

// v runs from the top pole to the bottom one and u once round. The coarser version comes from the
// same function and so may have its own: 24 x 12 leads to 12 x 6 and then 6 x 3, where the chain
// ends because 3 segments are below the limit of 6.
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
  // Rings span only half a turn, so they count double as sides of a full circle. The smaller count
  // gives the larger error.
  return WithCoarser(Finish(mesh, "Sphere", Origin),
                     simpler ? Sphere(radius, fewer, fewerRings) : nullptr,
                     ChordError(radius, std::min(fewer, fewerRings * 2)));
}

// Centred on the origin: the wall is one row of cells from +h at v = 0 down to -h at v = 1, and
// two discs close the ends.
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
  // The inner point lies on the axis at half the face's height. For the cap at y = h it is h / 2,
  // below the cap, so the cap faces up; for the wall it lies straight behind or slightly above or
  // below, which a horizontal normal ignores.
  return WithCoarser(
      Finish(mesh, "Cylinder", [](const vec3& c) { return vec3(0.0f, c.y * 0.5f, 0.0f); }),
      fewer >= 6 ? Cylinder(radius, height, fewer) : nullptr, ChordError(radius, fewer));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2) & ~1;  // even, so that a band edge lies on the equator
  // Half the length of the straight part, since the height includes both caps: radius 0.5 and
  // height 2 give 0.5. A height under two radii gives 0, which makes a sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  auto mesh = Grid(segments, rings + 1, [=](float u, float v) {
    // Rows 0..rings/2 are the top hemisphere, the middle band is the body, then the bottom.
    const float row = v * static_cast<float>(rings + 1);
    const float hemi = static_cast<float>(rings) * 0.5f;
    float theta;
    float offset;
    // With 4 rings there are 5 rows of cells and hemi is 2. Rows 0, 1, 2 give angles of 0, 45 and
    // 90 degrees, raised by half; rows 3, 4, 5 give 90, 135 and 180, lowered by half. Rows 2 and 3
    // are both on the equator, and the band between them is the body.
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
  // The inner point is the nearest one on the axis between the centres of the two caps. The rings
  // go into the error undoubled, unlike in Sphere, which can only make it larger.
  return WithCoarser(
      Finish(mesh, "Capsule",
             [half](const vec3& c) { return vec3(0.0f, std::clamp(c.y, -half, half), 0.0f); }),
      simpler ? Capsule(radius, height, fewer, fewerRings) : nullptr,
      ChordError(radius, std::min(fewer, fewerRings)));
}

// Stands on y = 0 with its tip at `height`, unlike the centred cylinder and capsule. At v = 0 all
// points meet in the tip, so one triangle of each wall cell is empty and Flatten drops it.
std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto mesh = Grid(segments, 1, [=](float u, float v) {
    const float phi = u * 2.0f * kPi;
    const float r = radius * v;
    return vec3(r * std::cos(phi), height * (1.0f - v), r * std::sin(phi));
  });
  AppendDisc(*mesh, radius, 0.0f, segments);
  const int fewer = segments / 2;
  // One point on the axis serves all faces: at 0.3 of the height it is above the base and within
  // the wall.
  return WithCoarser(
      Finish(mesh, "Cone", [height](const vec3&) { return vec3(0.0f, height * 0.3f, 0.0f); }),
      fewer >= 6 ? Cone(radius, height, fewer) : nullptr, ChordError(radius, fewer));
}

// u runs round the ring and v round the tube. `radius` reaches to the middle of the tube, so the
// outer edge is at radius + tube.
std::shared_ptr<Mesh> Mesh::Torus(float radius, float tube, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  auto mesh = Grid(segments, sides, [=](float u, float v) {
    const float phi = u * 2.0f * kPi, theta = v * 2.0f * kPi;
    const float r = radius + tube * std::cos(theta);
    return vec3(r * std::cos(phi), tube * std::sin(theta), r * std::sin(phi));
  });
  // The inner point is the nearest one on the circle through the middle of the tube. The origin
  // would not do: the faces round the hole point towards it.
  mesh = Finish(mesh, "Torus", [radius](const vec3& c) {
    const vec3 flat(c.x, 0.0f, c.z);
    return SafeNormalize(flat) * radius;
  });
  // Half the segments around, and the tube's sides halved down to three.
  const int fewer = segments / 2, fewerSides = std::max(sides / 2, 3);
  // The errors of the ring and of the tube are added, since a point on the outside can be off by
  // both.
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
  // This order makes the normals point to -z, towards the viewer described above. A flat sheet has
  // no inside, so OrientAway is not used.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  mesh->name = "Quad";
  mesh->Flatten();
  return mesh;
}

namespace {

// The point of a height field at (u, v): the nearest sample's height.
std::function<vec3(float, float)> HeightFieldPoint(const std::vector<float>& heights, int columns,
                                                   int rows, const vec3& size) {
  // The samples are held by reference, so the vector has to outlive the returned function.
  return [&heights, columns, rows, size](float u, float v) {
    // u was made as a column divided by columns - 1, and rounding gets the column back: with 5
    // columns, 0.75 * 4 = 3. Samples missing from the vector count as height 0.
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
  // Samples stand on cell corners, so there is one cell fewer than samples in each direction.
  auto mesh =
      GridPart(columns - 1, rows - 1, first, count, HeightFieldPoint(heights, columns, rows, size));
  // The inner point is straight below each face, so all of them turn upwards. Colouring comes
  // after this because it is given the final normals.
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

// Returns tiles without arrays. Each one has its bounds, flatness and vertex count recorded and a
// function that makes its arrays when Bind or a copy needs them, so terrain that is never drawn
// costs no vertex memory.
std::vector<std::shared_ptr<Mesh>> Mesh::HeightFieldTiles(
    std::vector<float> heights, int columns, int rows, const vec3& size,
    std::function<Color(const vec3&, const vec3&)> color, glm::ivec2 tiles) {
  columns = std::max(columns, 2);
  rows = std::max(rows, 2);
  const glm::ivec2 cells(columns - 1, rows - 1);
  // No more tiles than cells, so that each tile has at least one.
  tiles = glm::clamp(tiles, glm::ivec2(1), cells);
  // Shared by every tile, for as long as any of them may need making again.
  const auto samples = std::make_shared<const std::vector<float>>(std::move(heights));
  const auto paint =
      std::make_shared<const std::function<Color(const vec3&, const vec3&)>>(std::move(color));
  // Refers to the shared samples, because `heights` has been moved from.
  const auto point = HeightFieldPoint(*samples, columns, rows, size);
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int ty = 0; ty < tiles.y; ++ty) {
    for (int tx = 0; tx < tiles.x; ++tx) {
      // Integer division makes the borders meet without gaps: 10 cells in 3 tiles start at 0, 3
      // and 6 and get 3, 3 and 4 cells.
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
      // The count an upload would record: 4 x 3 cells of two triangles make 72 corners.
      tile->_uploadedVertices = static_cast<size_t>(count.x) * static_cast<size_t>(count.y) * 6;
      tile->_arraysReleased = true;
      // Makes this tile's cells as HeightField would, then moves only the arrays over. The name
      // and the facts recorded above stay as they are.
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

// Sends the vertices as one interleaved buffer along with the indices, and leaves the vertex array
// bound for the draw that follows. `dynamic` allows the existing storage to be overwritten;
// shareCorners sends the smaller set from ShareCorners instead of the arrays as they are.
void Mesh::Upload(bool dynamic, bool shareCorners) {
  if (_vao == 0 || _generation != gl::ContextGeneration()) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    _generation = gl::ContextGeneration();
    // The new buffer has no storage yet; 0 sends the first upload to glBufferData even when it is
    // dynamic.
    _capacity = 0;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Position, normal, colour and texture coordinates take 3 + 4 + 2 floats plus 3 for the
    // normal, at offsets 0, 3, 6 and 10. The loop that fills `data` has to write them in this
    // order.
    constexpr GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(10 * sizeof(float)));
    // Slot 4 has no array, so a shader that reads it gets this constant.
    glVertexAttrib3f(4, 0.0f, 0.0f, 0.0f);
    // The vertex array remembers its element buffer, so binding the array later is enough to draw
    // with the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  } else {
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  }
  SharedCorners shared;
  if (shareCorners) shared = ShareCorners();
  const size_t count = shareCorners ? shared.source.size() : positions.size();
  std::vector<float> data;
  data.reserve(count * 12);
  for (size_t k = 0; k < count; ++k) {
    // k numbers the uploaded vertices and i the corner they come from. Arrays shorter than the
    // positions are filled up with an upward normal, white and zero texture coordinates.
    const size_t i = shareCorners ? shared.source[k] : k;
    const vec3 n = i < normals.size() ? normals[i] : vec3(0, 1, 0);
    const Color c = i < colors.size() ? colors[i] : Color{1, 1, 1, 1};
    const vec2 t = i < uvs.size() ? uvs[i] : vec2(0.0f);
    data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.r,
                             c.g, c.b, c.a, t.x, t.y});
  }
  const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
  // Overwrites in place when the data fits the storage last allocated; otherwise, and for static
  // data, new storage is made.
  if (dynamic && static_cast<size_t>(bytes) <= _capacity) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, bytes, data.data(), dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    _capacity = static_cast<size_t>(bytes);
  }
  const std::vector<uint32_t>& drawn = shareCorners ? shared.indices : indices;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size() * sizeof(uint32_t)),
               drawn.data(), dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  // The number a draw call needs: indices when there are some, else vertices. With shared corners
  // this is larger than the vertex count kept in _uploadedCorners.
  _uploadedVertices = drawn.empty() ? positions.size() : drawn.size();
  _uploadedCorners = count;
  _indexed = !drawn.empty();
  _uploadedShared = shareCorners;
  _dirty = false;
}

// Only stores the function; the arrays go at the next Bind that uploads. `rebuild` has to fill
// them again completely, since they are empty when it is called.
void Mesh::ReleaseArraysOnceUploaded(std::function<void(Mesh&)> rebuild) {
  _rebuild = std::move(rebuild);
}

// Leaves the vertex array bound, uploading first if what the GPU holds no longer fits. Asking for
// a different corner sharing than last time counts as such, so alternating between the two uploads
// at each switch.
void Mesh::Bind(bool shareCorners) {
  if (_dirty || _vao == 0 || _generation != gl::ContextGeneration() ||
      shareCorners != _uploadedShared) {
    if (_arraysReleased) {
      // Cleared before the rebuild and the queries below, because longestEdge gives infinity while
      // it is set.
      _arraysReleased = false;
      if (_rebuild) _rebuild(*this);
    }
    Upload(false, shareCorners);
    if (_rebuild) {
      // Kept: cameras cull by the bounds, and the renderer picks the program by the faces and
      // the size of the triangles.
      bounds();
      facesFlat();
      longestEdge();
      // Swapping with an empty vector gives the memory back, which clear() would not do.
      std::vector<vec3>().swap(positions);
      std::vector<vec3>().swap(normals);
      std::vector<Color>().swap(colors);
      std::vector<vec2>().swap(uvs);
      std::vector<uint32_t>().swap(indices);
      _arraysReleased = true;
    }
  } else {
    glBindVertexArray(_vao);
  }
}

// Corners are shared only if the caller asks, the mode is triangles and each face is uniform.
// facesFlat is asked before Bind, as its answer decides what Bind uploads; released arrays are no
// obstacle, the answer being cached by then.
void Mesh::Draw(GLenum mode, bool lastCornerFaces) {
  const bool shared = lastCornerFaces && mode == GL_TRIANGLES && facesFlat();
  Bind(shared);
  if (_uploadedVertices == 0) return;
  if (!_indexed) {
    glDrawArrays(mode, 0, static_cast<GLsizei>(_uploadedVertices));
  } else {
    glDrawElements(mode, static_cast<GLsizei>(_uploadedVertices), GL_UNSIGNED_INT, nullptr);
  }
}

// Draws `count` copies, placed by InstanceData records that start `offset` bytes into the buffer
// `instances`. Bind comes first, so that the attributes set here land in this mesh's vertex array.
void Mesh::DrawInstanced(GLuint instances, size_t offset, int count, bool lastCornerFaces) {
  const bool shared = lastCornerFaces && facesFlat();
  Bind(shared);
  if (_uploadedVertices == 0 || count <= 0) return;
  // The placement attributes are switched on for this draw only: the mesh's vertex array then
  // stays valid for plain draws, whatever the instance buffer holds by then.
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const auto attribute = [&](GLuint slot, GLint size, size_t at) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + at));
    // Steps to the next record once per instance instead of once per vertex.
    glVertexAttribDivisor(slot, 1);
  };
  // A matrix attribute takes one slot per column: the model matrix fills slots 5 to 8 and the
  // normal matrix 9 to 11. In the record the normal matrix follows directly after the mat4.
  for (GLuint c = 0; c < 4; ++c) attribute(gl::kInstanceModelAttribute + c, 4, c * sizeof(vec4));
  for (GLuint c = 0; c < 3; ++c)
    attribute(gl::kInstanceNormalAttribute + c, 3, sizeof(mat4) + c * sizeof(vec3));
  const auto vertices = static_cast<GLsizei>(_uploadedVertices);
  if (!_indexed) {
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertices, count);
  } else {
    glDrawElementsInstanced(GL_TRIANGLES, vertices, GL_UNSIGNED_INT, nullptr, count);
  }
  for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(gl::kInstanceModelAttribute + c);
  for (GLuint c = 0; c < 3; ++c) glDisableVertexAttribArray(gl::kInstanceNormalAttribute + c);
}

// Uploads on every call, changed or not, which suits contents that are rewritten between draws.
// The storage is reused while the data fits.
void Mesh::DrawDynamic() {
  Upload(true);
  if (_uploadedVertices == 0) return;
  if (indices.empty()) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uploadedVertices));
  } else {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_uploadedVertices), GL_UNSIGNED_INT, nullptr);
  }
}

// Uploads once so that several DrawRange calls can then draw parts of the mesh.
void Mesh::BindDynamic() {
  Upload(true);
}

// Counts in vertices and ignores indices, so it is meant for unindexed triangles: firstVertex 300
// with count 6 draws two triangles, from vertices 300 to 305.
void Mesh::DrawRange(size_t firstVertex, size_t count) {
  if (count == 0) return;
  Bind(false);  // what BindDynamic uploaded (uploaded again only for a new GL context)
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(count));
}

}  // namespace engine
