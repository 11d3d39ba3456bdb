#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"
#include "engine/render/revision.h"

namespace engine {

// Where one copy of a mesh in an instanced draw goes: its model matrix and the matrix that turns
// its normals (the inverse transpose of the model's upper 3x3), packed as the GL reads them.
struct InstanceData {
  mat4 model{1.0f};
  mat3 normalMatrix{1.0f};
  vec4 color{1.0f};  // the copy's material colour (_Color)
};
static_assert(sizeof(InstanceData) == 29 * sizeof(float));

// Axis-aligned box in the mesh's own space.
struct Bounds {
  vec3 min{0.0f};
  vec3 max{0.0f};
  vec3 center() const { return (min + max) * 0.5f; }
  vec3 size() const { return max - min; }
};

// Triangles with per-vertex position, normal, colour and texture coordinate. Shared between
// renderers through shared_ptr (a mesh given to several objects is one asset). The arrays may be
// edited freely; call MarkChanged() afterwards so the GPU copy (and the cached bounds, which
// cameras use to skip meshes out of view) are rebuilt.
//
// Winding: a triangle's front is the side from which its corners run counter-clockwise; its
// normal is cross(b - a, c - a). The procedural shapes below are flat-shaded (every triangle
// has its own corners and its face normal), which gives the game its low-poly look, and their
// vertex colours are white unless a colouring function is given.
class Mesh {
 public:
  std::string name;
  std::vector<vec3> positions;
  std::vector<vec3> normals;
  std::vector<Color> colors;
  std::vector<vec2> uvs;
  std::vector<uint32_t> indices;  // empty: every three vertices make a triangle
  // A simpler version of this mesh (fewer sides around), and the farthest its surface lies from
  // this one's, in the mesh's units: where that is too small to see, the renderer draws the
  // simpler one. The round shapes below make theirs; MarkChanged drops it (an edited mesh has
  // none).
  std::shared_ptr<Mesh> coarser;
  float coarserError = 0.0f;

  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const {
    if (_arraysReleased) return _uploadedVertices / 3;
    return (indices.empty() ? positions.size() : indices.size()) / 3;
  }
  Bounds bounds() const;
  // True when every triangle has its own three corners and they agree on the normal and the
  // colour (the flat-shaded look of the shapes below). Such a mesh can be drawn with its corners
  // shared between neighbouring triangles, each triangle carrying its normal and colour on its
  // last corner, for a program that reads those two from the last corner (a FLAT_SHADED
  // variant). Kept until MarkChanged.
  bool facesFlat() const;
  // The longest edge of any triangle, in the mesh's units: how far apart the corners lie between
  // which a draw blends what its vertex stage works out. Kept until MarkChanged.
  float longestEdge() const;
  // That shared form of a flat mesh. Each shared vertex copies one corner: its position and
  // texture coordinate, and the normal and colour of that corner's triangle. Every triangle gets
  // a vertex of its own face for its last corner; its other two corners may be any vertex at
  // the same place. Vertices come in the order their places first appear, so neighbouring
  // triangles use neighbouring vertices (a GL's vertex cache keeps what it has just shaded).
  struct SharedCorners {
    std::vector<uint32_t> source;   // for each shared vertex, the corner it copies
    std::vector<uint32_t> indices;  // three a triangle, in its winding, its own corner last
  };
  SharedCorners ShareCorners() const;

  // For a static mesh that nothing reads on the CPU once it is drawn (the terrain's tiles): from
  // its first upload on, only the GPU copy, the bounds and the triangle count stay, and the
  // arrays are let go. `rebuild` fills the arrays again when they are needed once more: a new GL
  // context uploads everything anew. Edit such a mesh only after calling `rebuild` yourself.
  void ReleaseArraysOnceUploaded(std::function<void(Mesh&)> rebuild);
  bool arraysReleased() const { return _arraysReleased; }

  // Gives every triangle its own three corners and its face normal; drops the indices.
  void Flatten();
  // Turns every triangle whose normal points towards `inside(centroid)` around (convex shapes
  // and the torus use this to face outwards). Call after Flatten.
  void OrientAway(const std::function<vec3(const vec3& centroid)>& inside);
  void SetColor(const Color& color);
  // Colours each triangle by its centroid and face normal (after Flatten).
  void ColorFaces(const std::function<Color(const vec3& centroid, const vec3& normal)>& color);
  // The triangles sorted into square tiles `tileSize` wide in x and z (by each triangle's
  // centroid), one mesh per tile that has any, so that a large mesh such as a terrain is culled
  // piece by piece instead of drawn whole whenever a corner of it is in view. The corners are
  // copied as they are: together the tiles draw exactly the same triangles.
  std::vector<std::shared_ptr<Mesh>> SplitIntoTiles(float tileSize) const;
  // After its arrays were edited in place: uploaded again before the next draw, and seen by a
  // kept picture as a change (revision()).
  void MarkChanged() {
    _dirty = true;
    _revision = NextRevision();
    _boundsValid = false;
    _flatKnown = false;
    _edgeKnown = false;
    coarser.reset();
  }

  // Unit shapes centred on the origin unless said otherwise. `segments` is the number of sides
  // around, `rings` the bands from pole to pole; low counts look faceted on purpose.
  // `maxCell` above 0 splits each side into a grid of cells no longer than that along any axis
  // (the same split along an axis on every side it crosses, so the sides still meet corner to
  // corner): a large box then has triangles small enough for what the vertex stage works out to
  // blend evenly between its corners.
  static std::shared_ptr<Mesh> Box(const vec3& size = vec3(1.0f), float maxCell = 0.0f);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
  // Along y, from -height/2 to height/2.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 12);
  // Along y; height includes the two hemispheres.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                                       int rings = 6);
  // Base at y = 0, tip at y = height.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
  // In the xz plane around the y axis.
  static std::shared_ptr<Mesh> Torus(float radius = 1.0f, float tube = 0.25f, int segments = 16,
                                     int sides = 8);
  // In the xy plane, facing -z (towards a camera that looks along +z at it).
  static std::shared_ptr<Mesh> Quad(const vec2& size = vec2(1.0f));
  // Terrain from a grid of heights in [0, 1], row-major, `rows` x `columns` (z by x). The grid
  // spans x in [0, size.x] and z in [0, size.z] from the object's origin, and a height of 1
  // lies at y = size.y. `color` paints each triangle (by centroid and normal); none: white.
  static std::shared_ptr<Mesh> HeightField(
      const std::vector<float>& heights, int columns, int rows, const vec3& size,
      const std::function<Color(const vec3& centroid, const vec3& normal)>& color = {});

  // The same ground as HeightField, cut into `tiles.x` by `tiles.y` tiles of whole cells, in
  // rows along z, for drawing piece by piece. A tile's arrays are made only when it is first
  // uploaded and let go once it is on the GPU (as ReleaseArraysOnceUploaded does), so a tile
  // never drawn costs none; before that it already knows its bounds, its triangle count and that
  // its faces are flat. The tiles share the heights and the colouring.
  static std::vector<std::shared_ptr<Mesh>> HeightFieldTiles(
      std::vector<float> heights, int columns, int rows, const vec3& size,
      std::function<Color(const vec3& centroid, const vec3& normal)> color, glm::ivec2 tiles);

  // Renderer side: uploads when needed and draws the triangles with the bound program.
  // `lastCornerFaces`: the program takes each triangle's normal and colour from its last corner,
  // so a mesh whose faces are flat goes up with shared corners (about one vertex to shade a
  // triangle instead of three). The mesh keeps one form on the GPU and changes it when a draw
  // asks for the other.
  void Draw(GLenum mode = GL_TRIANGLES, bool lastCornerFaces = false);
  // Draws `count` copies placed by consecutive InstanceData records in the GL buffer
  // `instances`, from `offset` bytes on (the bound program must be an INSTANCING variant).
  void DrawInstanced(GLuint instances, size_t offset, int count, bool lastCornerFaces = false);
  // The vertices the last upload sent to the GPU (after any sharing of corners).
  size_t uploadedVertexCount() const { return _uploadedCorners; }
  // Replaces dynamic geometry every frame (trails, text) without reallocating buffers.
  void DrawDynamic();
  // Uploads dynamic geometry once, then draws parts of it (the UI's batches).
  void BindDynamic();
  void DrawRange(size_t firstVertex, size_t count);

  // Changes whenever MarkChanged() is called.
  Revision revision() const { return _revision; }

 private:
  void Upload(bool dynamic, bool shareCorners = false);
  void Bind(bool shareCorners);

  GLuint _vao = 0;
  GLuint _vbo = 0;
  GLuint _ibo = 0;
  unsigned _generation = 0;
  size_t _uploadedVertices = 0;  // what a draw reads: indices when there are any, else corners
  size_t _uploadedCorners = 0;
  size_t _capacity = 0;
  bool _dirty = true;
  Revision _revision = NextRevision();
  bool _indexed = false;  // as last uploaded
  bool _arraysReleased = false;
  std::function<void(Mesh&)> _rebuild;
  bool _uploadedShared = false;
  mutable Bounds _bounds;
  mutable bool _boundsValid = false;
  mutable bool _flat = false;
  mutable bool _flatKnown = false;
  mutable float _longestEdge = 0.0f;
  mutable bool _edgeKnown = false;
};

}  // namespace engine
