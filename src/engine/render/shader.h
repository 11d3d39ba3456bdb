#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, None };

// A parameter a shader declares, with the value a material without its own value uses.
struct ShaderProperty {
  enum class Type { Float, Color, Vector, Texture, Cubemap };
  std::string name;
  Type type = Type::Float;
  vec4 defaultValue{0.0f};
};

// What a shader is made of: GLSL bodies without the version line (the prelude is added per
// platform), its declared parameters, and its fixed render state.
struct ShaderDesc {
  std::string name;
  std::string vertex;
  std::string fragment;
  std::vector<ShaderProperty> properties;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  bool depthTest = true;
  // Draw order: below 2500 opaque (front to back), from 2500 transparent (back to front).
  int queue = 2000;
  // The vertex stage has an INSTANCING variant that reads u_model and u_normalMatrix from the
  // per-instance attributes a_model and a_normalMatrix, so that many copies of one mesh draw
  // in one call.
  bool instancing = false;
  // The shader has a NO_MAIN_TEXTURE variant that leaves out the _MainTex lookup, drawn for
  // materials with no texture there (the white stand-in multiplies by one).
  bool untexturedVariant = false;
  // The shader has FOG_LINEAR, FOG_EXP and FOG_EXP2 variants (and none for no fog): the renderer
  // picks the one of the frame's fog mode. With FOG_EXP2 it also has a VERTEX_FOG variant that
  // works the fog out at the corners, picked for meshes whose triangles are small enough.
  bool fogVariants = false;
  // The shader has a SKY_FOG_SCENE variant that fades it into the sky by its distance where the
  // scene pass applies the camera's fade-to-sky fog (every shader with fog variants has one).
  bool skyFogVariant = false;
  // The shader has a FLAT_SHADED variant that reads the normal and the colour from each
  // triangle's last corner (the provoking vertex of GL 3.3 and GL ES 3.0 alike), drawn for
  // meshes whose faces are flat so that they can share corners.
  bool flatVariant = false;
};

// A GLSL program, compiled once per set of enabled keywords: each keyword a material enables is
// #defined as 1 before the bodies, so one source carries its on/off variants.
//
// Uniforms are matched by name: a material's parameter named "_Color" sets `uniform vec4 _Color;`.
// The engine sets these for every draw: u_model, u_view, u_proj, u_viewProj, u_cameraPos,
// u_time, the light (u_lightDir, u_lightColor, u_ambientSky, u_ambientGround) and the fog
// (u_fogMode 0 off / 1 linear / 2 exp / 3 exp2, u_fogColor, u_fogParams = density, start, end;
// shaders with fogVariants get the mode as a keyword instead).
// Post-processes also get _CameraDepthTexture (the camera's depth buffer) and _ProjectionParams
// (1, near, far, 1 / far). Attributes: a_position, a_normal, a_color, a_uv, a_uv1.
class Shader {
 public:
  // A shader the engine ships ("Lit", "Unlit", "Sprites/Default", "Skybox/Cubemap", ...) or one
  // registered by the game; logs an error and returns nullptr for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Adds (or replaces) a shader under desc.name.
  static std::shared_ptr<Shader> Register(ShaderDesc desc);
  // Every shader known, by name.
  static std::vector<std::string> Names();

  explicit Shader(ShaderDesc desc) : _desc(std::move(desc)) {}
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return _desc.name; }
  const ShaderDesc& desc() const { return _desc; }
  const ShaderProperty* FindProperty(std::string_view name) const;

  // Renderer side: one linked program with its uniforms.
  struct Uniform {
    std::string name;
    GLint location;
    GLenum type;
  };
  struct Program {
    GLuint id = 0;
    std::vector<Uniform> uniforms;
    std::unordered_map<std::string, GLint> locations;
    GLint Location(const std::string& uniform) const {
      auto it = locations.find(uniform);
      return it == locations.end() ? -1 : it->second;
    }
  };
  // The program for this sorted keyword list (nullptr when it does not compile).
  const Program* GetProgram(const std::vector<std::string>& keywords);

 private:
  ShaderDesc _desc;
  std::map<std::vector<std::string>, Program> _programs;
  unsigned _generation = 0;
};

// The engine's own shaders, registered on first lookup.
void RegisterBuiltInShaders();

}  // namespace engine
