#include "engine/render/draws.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How two materials compare but for their colour: negative, zero (alike) or positive.
int CompareButColour(const Material& a, const Material& b) {
  if (a.shader() != b.shader()) return a.shader() < b.shader() ? -1 : 1;
  if (a.keywords() != b.keywords()) return a.keywords() < b.keywords() ? -1 : 1;
  if (a.textures() != b.textures()) return a.textures() < b.textures() ? -1 : 1;
  auto i = a.vectors().begin(), j = b.vectors().begin();
  const auto skipColour = [](auto& it, const auto& end) {
    if (it != end && it->first == "_Color") ++it;
  };
  for (;;) {
    skipColour(i, a.vectors().end());
    skipColour(j, b.vectors().end());
    const bool aDone = i == a.vectors().end(), bDone = j == b.vectors().end();
    if (aDone || bDone) return aDone == bDone ? 0 : aDone ? -1 : 1;
    if (i->first != j->first) return i->first < j->first ? -1 : 1;
    for (int c = 0; c < 4; ++c) {
      if (i->second[c] != j->second[c]) return i->second[c] < j->second[c] ? -1 : 1;
    }
    ++i;
    ++j;
  }
}

bool AlikeButColour(const Material& a, const Material& b) {
  return CompareButColour(a, b) == 0;
}

// Draws that may share one instanced call: the same static mesh and texture, and materials alike
// but for their colour, with a shader that has an instanced variant.
bool SameInstancedBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.mainTexture == b.mainTexture && !b.dynamic &&
         (a.material == b.material || AlikeButColour(*a.material, *b.material));
}

bool Instanceable(const DrawItem& item) {
  return !item.dynamic && item.material->shader() && item.material->shader()->desc().instancing;
}

// Whether the item draws with shared corners through its shader's FLAT_SHADED variant: static
// meshes whose faces are flat (geometry rebuilt every frame is sent as it is).
bool DrawsFlat(const DrawItem& item) {
  return !item.dynamic && item.material->shader() && item.material->shader()->desc().flatVariant &&
         item.mesh->facesFlat();
}

mat3 NormalMatrix(const mat4& model) {
  return glm::transpose(glm::inverse(mat3(model)));
}

// Whether the frame's fog, worked out at the corners of the run's triangles and blended between
// them, stays within half an 8-bit step of the fog worked out at each pixel, so that a pixel
// rounds at most one step the other way. Only the exponential-squared fog, whose clarity
// exp(-(density d)^2) is smooth everywhere, even at the camera: its second derivative along any
// line is at most 2 density^2, so a blend over a triangle whose longest edge is L is off by at
// most density^2 L^2 / 3. In the flight's fog that allows edges of 27 units: the ground's tiles,
// the trees and the props pass, a long wall does not.
bool FogFitsCorners(const DrawItem* items, size_t count, int fogMode, float density) {
  if (fogMode != 3) return false;
  if (density <= 0.0f) return true;
  const float longest = std::sqrt(3.0f * 0.5f / 255.0f) / density;
  for (size_t i = 0; i < count; ++i) {
    const DrawItem& item = items[i];
    if (item.dynamic) return false;  // rebuilt every frame: not worth measuring
    const mat3 m(item.model);
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    if (item.mesh->longestEdge() * scale > longest) return false;
  }
  return true;
}

}  // namespace

bool BatchOrder(const Material& a, const Material& b) {
  const int order = CompareButColour(a, b);
  return order != 0 ? order < 0 : &a < &b;
}

DrawBatcher::~DrawBatcher() {
  if (_instanceVbo != 0 && gl::ContextAlive()) glDeleteBuffers(1, &_instanceVbo);
}

int DrawBatcher::Draw(std::vector<DrawItem>& items, const FrameUniforms& frame,
                      PassTimer& passTimer) {
  int drawCalls = 0;
  _runs.clear();
  _instances.clear();
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    if (Instanceable(items[i])) {
      while (end < items.size() && SameInstancedBatch(items[i], items[end])) ++end;
    }
    _runs.push_back({i, end - i});
    if (end - i > 1) {
      for (size_t k = i; k < end; ++k)
        _instances.push_back(
            {items[k].model, NormalMatrix(items[k].model), items[k].material->color().ToVec4()});
    }
    i = end;
  }
  if (!_instances.empty()) {
    if (_instanceVbo == 0) glGenBuffers(1, &_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(InstanceData)),
                 _instances.data(), GL_STREAM_DRAW);
  }

  Material* bound = nullptr;
  Texture* boundTexture = nullptr;
  bool boundInstanced = false;
  bool boundFlat = false;
  bool boundVertexFog = false;
  const Shader::Program* program = nullptr;
  size_t nextInstance = 0;
  for (const Run& run : _runs) {
    DrawItem& item = items[run.first];
    const bool instanced = run.count > 1;
    const bool flat = DrawsFlat(item);
    const bool vertexFog = FogFitsCorners(&item, run.count, frame.fogMode, frame.fogParams.x);
    if (item.material != bound || item.mainTexture != boundTexture || instanced != boundInstanced ||
        flat != boundFlat || vertexFog != boundVertexFog) {
      program = UseMaterial(*item.material, &frame, item.mainTexture, instanced, flat, vertexFog);
      bound = item.material;
      boundTexture = item.mainTexture;
      boundInstanced = instanced;
      boundFlat = flat;
      boundVertexFog = vertexFog;
    }
    const size_t firstInstance = nextInstance;
    if (instanced) nextInstance += run.count;
    if (program == nullptr) continue;
    if (instanced) {
      item.mesh->DrawInstanced(_instanceVbo, firstInstance * sizeof(InstanceData),
                               static_cast<int>(run.count), flat);
    } else {
      if (const GLint loc = program->Location("u_model"); loc >= 0) {
        glUniformMatrix4fv(loc, 1, GL_FALSE, &item.model[0][0]);
      }
      if (const GLint loc = program->Location("u_normalMatrix"); loc >= 0) {
        const mat3 normal = NormalMatrix(item.model);
        glUniformMatrix3fv(loc, 1, GL_FALSE, &normal[0][0]);
      }
      if (item.dynamic) {
        item.mesh->DrawDynamic();
      } else {
        item.mesh->Draw(GL_TRIANGLES, flat);
      }
    }
    ++drawCalls;
    passTimer.Count("mesh draws", 1.0);
    passTimer.Count("meshes drawn", static_cast<double>(run.count));
    passTimer.Count("mesh triangles", static_cast<double>(item.mesh->triangleCount() * run.count));
    passTimer.Count("mesh vertices",
                    static_cast<double>(item.mesh->uploadedVertexCount() * run.count));
  }
  return drawCalls;
}

ScreenQuad::ScreenQuad() {
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, 4 * 8 * sizeof(float), nullptr, GL_STREAM_DRAW);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
  glBindVertexArray(0);
}

ScreenQuad::~ScreenQuad() {
  if (gl::ContextAlive()) {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
  }
}

bool ScreenQuad::Draw(Material& material, const std::array<vec3, 4>& positions,
                      const std::array<vec2, 4>& uv0, const std::array<vec3, 4>& uv1,
                      const mat4& projection) {
  const Shader::Program* program = UseMaterial(material, nullptr);
  if (program == nullptr) return false;
  if (const GLint loc = program->Location("u_viewProj"); loc >= 0) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, &projection[0][0]);
  }
  // Corners in the given order, as a fan: (0, 1, 2) and (0, 2, 3).
  float data[4 * 8];
  const int order[4] = {0, 1, 3, 2};  // strip order of a fan quad
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<size_t>(order[i]);
    float* v = &data[i * 8];
    v[0] = positions[c].x;
    v[1] = positions[c].y;
    v[2] = positions[c].z;
    v[3] = uv0[c].x;
    v[4] = uv0[c].y;
    v[5] = uv1[c].x;
    v[6] = uv1[c].y;
    v[7] = uv1[c].z;
  }
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(data), data);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  return true;
}

}  // namespace engine
