#pragma once

#include <array>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/frame_profile.h"
#include "engine/render/gl.h"
#include "engine/render/material_binding.h"

namespace engine {

// An order of materials in which those alike but for their colour (which instanced copies carry
// one each) come side by side: by shader, keywords, textures and values other than the colour,
// then by identity.
bool BatchOrder(const Material& a, const Material& b);

// Draws a sorted list of items. Neighbours in the list that share a mesh and a material (or
// materials alike but for their colour) go out as one instanced draw (the trees, houses and birds
// of a level repeat a handful of meshes): the GL's cost is per call far more than per copy. Runs
// keep the list's order, so the picture is the same.
class DrawBatcher {
 public:
  DrawBatcher() = default;
  ~DrawBatcher();
  DrawBatcher(const DrawBatcher&) = delete;
  DrawBatcher& operator=(const DrawBatcher&) = delete;
  // Returns the number of draw calls it made; counts what it drew on `timer`.
  int Draw(std::vector<DrawItem>& items, const FrameUniforms& frame, PassTimer& timer);

 private:
  struct Run {
    size_t first = 0;
    size_t count = 0;
  };
  std::vector<Run> _runs;
  std::vector<InstanceData> _instances;
  GLuint _instanceVbo = 0;
};

// One textured quad of four corners, each with two sets of texture coordinates (set 1 may carry
// a vector, such as a view ray), drawn through a material.
class ScreenQuad {
 public:
  ScreenQuad();
  ~ScreenQuad();
  ScreenQuad(const ScreenQuad&) = delete;
  ScreenQuad& operator=(const ScreenQuad&) = delete;
  // Corners in the given order, as a fan. False when the material cannot draw.
  bool Draw(Material& material, const std::array<vec3, 4>& positions,
            const std::array<vec2, 4>& uv0, const std::array<vec3, 4>& uv1, const mat4& projection);

 private:
  GLuint _vao = 0;
  GLuint _vbo = 0;
};

// A full-screen quad in kScreenOrtho: its corners (bottom-left, bottom-right, top-right,
// top-left) and their texture coordinates.
inline const mat4 kScreenOrtho = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
inline const std::array<vec3, 4> kScreenCorners = {vec3(0, 0, 0.1f), vec3(1, 0, 0.1f),
                                                   vec3(1, 1, 0.1f), vec3(0, 1, 0.1f)};
inline const std::array<vec2, 4> kScreenUvs = {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)};

}  // namespace engine
