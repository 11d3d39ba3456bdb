#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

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

}  // namespace engine
