#include "engine/render/mesh.h"

// A mesh on the GL: its upload (static, dynamic, with shared corners) and its draws.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

void Mesh::Upload(bool dynamic, bool shareCorners) {
  if (_vao == 0 || _generation != gl::ContextGeneration()) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    _generation = gl::ContextGeneration();
    _capacity = 0;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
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
    glVertexAttrib3f(4, 0.0f, 0.0f, 0.0f);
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
    const size_t i = shareCorners ? shared.source[k] : k;
    const vec3 n = i < normals.size() ? normals[i] : vec3(0, 1, 0);
    const Color c = i < colors.size() ? colors[i] : Color{1, 1, 1, 1};
    const vec2 t = i < uvs.size() ? uvs[i] : vec2(0.0f);
    data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.r,
                             c.g, c.b, c.a, t.x, t.y});
  }
  const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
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
  _uploadedVertices = drawn.empty() ? positions.size() : drawn.size();
  _uploadedCorners = count;
  _indexed = !drawn.empty();
  _uploadedShared = shareCorners;
  _dirty = false;
}

void Mesh::ReleaseArraysOnceUploaded(std::function<void(Mesh&)> rebuild) {
  _rebuild = std::move(rebuild);
}

void Mesh::Bind(bool shareCorners) {
  if (_dirty || _vao == 0 || _generation != gl::ContextGeneration() ||
      shareCorners != _uploadedShared) {
    if (_arraysReleased) {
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
    glVertexAttribDivisor(slot, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attribute(gl::kInstanceModelAttribute + c, 4, c * sizeof(vec4));
  for (GLuint c = 0; c < 3; ++c)
    attribute(gl::kInstanceNormalAttribute + c, 3, sizeof(mat4) + c * sizeof(vec3));
  attribute(gl::kInstanceColorAttribute, 4, sizeof(mat4) + sizeof(mat3));
  const auto vertices = static_cast<GLsizei>(_uploadedVertices);
  if (!_indexed) {
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertices, count);
  } else {
    glDrawElementsInstanced(GL_TRIANGLES, vertices, GL_UNSIGNED_INT, nullptr, count);
  }
  for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(gl::kInstanceModelAttribute + c);
  for (GLuint c = 0; c < 3; ++c) glDisableVertexAttribArray(gl::kInstanceNormalAttribute + c);
  glDisableVertexAttribArray(gl::kInstanceColorAttribute);
}

void Mesh::DrawDynamic() {
  Upload(true);
  if (_uploadedVertices == 0) return;
  if (indices.empty()) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uploadedVertices));
  } else {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_uploadedVertices), GL_UNSIGNED_INT, nullptr);
  }
}

void Mesh::BindDynamic() {
  Upload(true);
}

void Mesh::DrawRange(size_t firstVertex, size_t count) {
  if (count == 0) return;
  Bind(false);  // what BindDynamic uploaded (uploaded again only for a new GL context)
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(count));
}

}  // namespace engine
