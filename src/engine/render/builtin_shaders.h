#pragma once

#include <string>
#include <utility>

#include "engine/render/shader.h"

// The engine's built-in shaders come in two halves, each in a file of its own: the scene's
// (scene_shaders.cpp: meshes, sprites, particles, the sky) and the flat passes'
// (screen_shaders.cpp: screen effects and the UI). RegisterBuiltInShaders registers the scene's
// first, then the flat passes'. Only those two files include this.
namespace engine::builtin_shaders {

// Shared by the sky and the fade-to-sky fog, so that the fog meets the sky seamlessly.
inline const char* const kSkySample = R"(
vec3 RotateAroundY(vec3 d, float degrees) {
  float a = radians(degrees);
  float s = sin(a), c = cos(a);
  return vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
}
vec3 SampleSky(samplerCube sky, vec3 dir, vec4 tint, float exposure, float rotation) {
  return texture(sky, RotateAroundY(normalize(dir), -rotation)).rgb * tint.rgb * 2.0 * exposure;
}
)";

inline ShaderProperty Prop(std::string name, ShaderProperty::Type type, vec4 value = vec4(0.0f)) {
  return {std::move(name), type, value};
}

void RegisterSceneShaders();
void RegisterScreenShaders();

}  // namespace engine::builtin_shaders
