#include "engine/render/material_binding.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/gl.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& GlobalTextures() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  return textures;
}

std::map<std::string, vec4, std::less<>>& GlobalVectors() {
  static std::map<std::string, vec4, std::less<>> vectors;
  return vectors;
}

bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}

Revision& GlobalRevision() {
  static Revision revision = NextRevision();
  return revision;
}

// Sets `name` in `values`; true when that changed it.
template <class Map, class Value>
bool Set(Map& values, std::string_view name, Value value) {
  auto it = values.find(name);
  if (it == values.end()) {
    values.emplace(std::string(name), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  if (Set(GlobalTextures(), name, std::move(texture))) GlobalRevision() = NextRevision();
}

void SetGlobalVector(std::string_view name, const vec4& value) {
  if (Set(GlobalVectors(), name, value)) GlobalRevision() = NextRevision();
}

void SetCameraTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Set(GlobalTextures(), name, std::move(texture));
}

void SetCameraVector(std::string_view name, const vec4& value) {
  Set(GlobalVectors(), name, value);
}

Revision GlobalValuesRevision() {
  Revision revision = GlobalRevision();
  // A global texture's contents count too.
  for (const auto& [name, texture] : GlobalTextures()) {
    if (texture) revision = revision * 1099511628211ull ^ texture->revision();
  }
  return revision;
}

bool HasGlobalTexture(std::string_view name) {
  return GlobalTextures().find(name) != GlobalTextures().end();
}

void ApplyShaderState(const ShaderDesc& desc) {
  if (desc.blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (desc.blend == BlendMode::Alpha) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
  }
  if (desc.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(desc.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  if (desc.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
}

namespace {

// The fade-to-sky fog's values for a scene shader that applies it (SKY_FOG_SCENE), its sky image
// on texture unit `unit`.
void SetSceneSkyFog(const Shader::Program& program, const FrameUniforms& frame, int unit) {
  const SkyFog& fog = *frame.skyFog;
  if (const GLint loc = program.Location("u_skyFogImage"); loc >= 0) {
    frame.skyFogImage->Bind(unit);
    glUniform1i(loc, unit);
  }
  if (const GLint loc = program.Location("u_pictureTexel"); loc >= 0)
    glUniform2f(loc, frame.pictureTexel.x, frame.pictureTexel.y);
  if (const GLint loc = program.Location("u_skyFog"); loc >= 0)
    glUniform4f(loc, fog.distanceOffset, fog.density, fog.linearGrad, fog.linearOffset);
  if (const GLint loc = program.Location("u_skyFogFalloff"); loc >= 0)
    glUniform1i(loc, fog.falloff == SkyFog::Falloff::ExponentialSquared ? 2
                     : fog.falloff == SkyFog::Falloff::Exponential      ? 1
                                                                        : 0);
  if (const GLint loc = program.Location("u_skyFogRadial"); loc >= 0)
    glUniform1i(loc, fog.radial ? 1 : 0);
}

}  // namespace

const Shader::Program* UseMaterial(Material& material, const FrameUniforms* frame,
                                   Texture* mainTexture, bool instanced, bool flat,
                                   bool vertexFog) {
  if (!material.shader()) return nullptr;
  Shader& shader = *material.shader();
  // Without a picture in _MainTex the white stand-in would multiply by one: the shader's
  // untextured variant skips the lookup (a software rasteriser pays for it at every pixel).
  const bool untextured = shader.desc().untexturedVariant && mainTexture == nullptr &&
                          !material.GetTexture("_MainTex") &&
                          GlobalTextures().find("_MainTex") == GlobalTextures().end();
  static const std::string kFogModes[] = {"", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
  const std::string* fog = nullptr;
  if (shader.desc().fogVariants && frame != nullptr && frame->fogMode > 0 && frame->fogMode < 4)
    fog = &kFogModes[frame->fogMode];
  flat = flat && shader.desc().flatVariant;
  vertexFog = vertexFog && fog == &kFogModes[3];
  const bool skyFog = (shader.desc().fogVariants || shader.desc().skyFogVariant) &&
                      frame != nullptr && frame->skyFog != nullptr && frame->skyFogImage != nullptr;
  const Shader::Program* program = nullptr;
  if (instanced || untextured || fog != nullptr || flat || skyFog) {
    static const std::string kInstancing = "INSTANCING", kUntextured = "NO_MAIN_TEXTURE",
                             kFlat = "FLAT_SHADED", kVertexFog = "VERTEX_FOG",
                             kSkyFog = "SKY_FOG_SCENE";
    std::vector<std::string> keywords = material.keywords();
    for (const std::string* variant :
         {instanced ? &kInstancing : nullptr, untextured ? &kUntextured : nullptr, fog,
          flat ? &kFlat : nullptr, vertexFog ? &kVertexFog : nullptr,
          skyFog ? &kSkyFog : nullptr}) {
      if (variant == nullptr) continue;
      keywords.insert(std::lower_bound(keywords.begin(), keywords.end(), *variant), *variant);
    }
    program = shader.GetProgram(keywords);
  } else {
    program = shader.GetProgram(material.keywords());
  }
  if (program == nullptr) return nullptr;
  glUseProgram(program->id);
  ApplyShaderState(shader.desc());
  int unit = 0;
  for (const auto& u : program->uniforms) {
    if (u.name.rfind("u_", 0) == 0) continue;  // the engine's own, set below
    if (IsSampler(u.type)) {
      std::shared_ptr<Texture> texture = material.GetTexture(u.name);
      if (mainTexture != nullptr && u.name == "_MainTex") {
        mainTexture->Bind(unit);
        glUniform1i(u.location, unit);
        ++unit;
        continue;
      }
      if (!texture) {
        auto global = GlobalTextures().find(u.name);
        if (global != GlobalTextures().end()) texture = global->second;
      }
      const bool cube = u.type == GL_SAMPLER_CUBE;
      if (!texture || texture->isCube() != cube)
        texture = cube ? Texture::WhiteCube() : Texture::White();
      texture->Bind(unit);
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    vec4 value(0.0f);
    auto own = material.vectors().find(u.name);
    if (own != material.vectors().end()) {
      value = own->second;
    } else if (auto global = GlobalVectors().find(u.name); global != GlobalVectors().end()) {
      value = global->second;
    } else if (const ShaderProperty* p = shader.FindProperty(u.name)) {
      value = p->defaultValue;
    }
    switch (u.type) {
      case GL_FLOAT:
        glUniform1f(u.location, value.x);
        break;
      case GL_FLOAT_VEC2:
        glUniform2f(u.location, value.x, value.y);
        break;
      case GL_FLOAT_VEC3:
        glUniform3f(u.location, value.x, value.y, value.z);
        break;
      case GL_FLOAT_VEC4:
        glUniform4f(u.location, value.x, value.y, value.z, value.w);
        break;
      case GL_INT:
      case GL_BOOL:
        glUniform1i(u.location, static_cast<GLint>(value.x));
        break;
      default:
        break;
    }
  }
  if (frame != nullptr) {
    const auto set4 = [&](const char* name, const mat4& m) {
      const GLint loc = program->Location(name);
      if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
    };
    const auto set3 = [&](const char* name, const vec3& v) {
      const GLint loc = program->Location(name);
      if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
    };
    set4("u_view", frame->view);
    set4("u_proj", frame->proj);
    set4("u_viewProj", frame->viewProj);
    set3("u_cameraPos", frame->cameraPos);
    set3("u_lightDir", frame->lightDir);
    set3("u_lightColor", frame->lightColor);
    set3("u_ambientSky", frame->ambientSky);
    set3("u_ambientGround", frame->ambientGround);
    set3("u_fogParams", frame->fogParams);
    if (const GLint loc = program->Location("u_fogMode"); loc >= 0)
      glUniform1i(loc, frame->fogMode);
    if (const GLint loc = program->Location("u_fogColor"); loc >= 0) {
      glUniform4f(loc, frame->fogColor.x, frame->fogColor.y, frame->fogColor.z, frame->fogColor.w);
    }
    if (const GLint loc = program->Location("u_time"); loc >= 0) glUniform1f(loc, Time::gameTime());
    if (skyFog) SetSceneSkyFog(*program, *frame, unit);
  }
  return program;
}

}  // namespace engine
