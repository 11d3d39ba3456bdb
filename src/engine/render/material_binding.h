#pragma once

#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// What the camera being drawn gives every shader.
struct FrameUniforms {
  mat4 view{1.0f};
  mat4 proj{1.0f};
  mat4 viewProj{1.0f};
  vec3 cameraPos{0.0f};
  vec3 lightDir{0.0f, -1.0f, 0.0f};
  vec3 lightColor{1.0f};
  vec3 ambientSky{0.5f};
  vec3 ambientGround{0.3f};
  int fogMode = 0;
  vec4 fogColor{0.5f};
  vec3 fogParams{0.0f};
  // The camera's fade-to-sky fog when its scene pass applies it at each pixel (the SKY_FOG_SCENE
  // variant of the shaders with fog variants), with the sky behind the screen it fades into and
  // one over the picture's size in pixels; none when the effect chain applies it.
  const SkyFog* skyFog = nullptr;
  Texture* skyFogImage = nullptr;
  vec2 pictureTexel{0.0f};
};

// Values every shader sees unless its material sets its own: the camera's depth during screen
// effects, and whatever the game sets here.
void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
void SetGlobalVector(std::string_view name, const vec4& value);
// Changes whenever a global value (or the contents of a global texture) does.
Revision GlobalValuesRevision();
// The renderer's own values for the camera being drawn (its depth, clip planes and picture
// size), set as globals for its screen effects: they change nothing a kept picture shows.
void SetCameraTexture(std::string_view name, std::shared_ptr<Texture> texture);
void SetCameraVector(std::string_view name, const vec4& value);
// Whether a global texture of this name is set.
bool HasGlobalTexture(std::string_view name);

// Sets the GL's blending, culling and depth state for a shader.
void ApplyShaderState(const ShaderDesc& desc);
// Binds the material's program (the variant its keywords, the frame's fog and the draw ask for)
// with its values and textures, the globals where it has none of its own, and the camera's
// values when `frame` is given. `mainTexture` replaces its "_MainTex" for this draw. `flat`:
// the FLAT_SHADED variant, for a mesh drawn with shared corners. `vertexFog`: the VERTEX_FOG
// variant, where the frame's fog mode has one. nullptr when the material cannot draw.
const Shader::Program* UseMaterial(Material& material, const FrameUniforms* frame,
                                   Texture* mainTexture = nullptr, bool instanced = false,
                                   bool flat = false, bool vertexFog = false);

}  // namespace engine
