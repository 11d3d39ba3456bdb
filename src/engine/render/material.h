#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/revision.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// A shader with values for its parameters and a set of enabled keywords (on/off variants).
// Shared by every renderer that is given it; copy it (the copy constructor) to change one
// object alone. Parameters are looked up by name, so any name may be set; a shader reads those
// it declares as uniforms.
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& other) = default;
  Material& operator=(const Material&) = delete;

  // A material of a shader found by name (Shader::Find); nullptr when the shader is unknown.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  // Lit, vertex-coloured, flat: the look of the world's meshes.
  static std::shared_ptr<Material> Lit(const Color& color = {1, 1, 1, 1});

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return _shader; }
  void SetShader(std::shared_ptr<Shader> shader) {
    if (shader == _shader) return;
    _shader = std::move(shader);
    _revision = NextRevision();
  }

  void SetFloat(std::string_view name, float value);
  // The material's value, else the shader's default, else `fallback`.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name, const Color& fallback = {0, 0, 0, 0}) const;
  void SetVector(std::string_view name, const vec4& value);
  vec4 GetVector(std::string_view name, const vec4& fallback = vec4(0.0f)) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;

  // True when the shader declares the parameter or the material has a value for it.
  bool HasFloat(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  bool HasTexture(std::string_view name) const;

  // "_Color", the main tint.
  Color color() const { return GetColor("_Color", {1, 1, 1, 1}); }
  void SetColor(const Color& value) { SetColor("_Color", value); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  void SetKeyword(std::string_view keyword, bool on) {
    on ? EnableKeyword(keyword) : DisableKeyword(keyword);
  }
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& keywords() const { return _keywordList; }

  // Draw order; -1 uses the shader's queue.
  int renderQueue = -1;
  int queue() const {
    return renderQueue >= 0 ? renderQueue : (_shader ? _shader->desc().queue : 2000);
  }

  // Changes whenever the shader, a value, a texture or a keyword does (not the textures'
  // contents: each texture has its own revision).
  Revision revision() const { return _revision; }

  // Renderer side: the values by name.
  const std::map<std::string, vec4, std::less<>>& vectors() const { return _vectors; }
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const {
    return _textures;
  }

 private:
  bool Declares(std::string_view name, ShaderProperty::Type a, ShaderProperty::Type b) const;
  void SetValue(std::string_view name, const vec4& value);

  std::shared_ptr<Shader> _shader;
  // Floats, colours and vectors share one table (a float is the x of its vector).
  std::map<std::string, vec4, std::less<>> _vectors;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
  std::set<std::string, std::less<>> _keywords;
  std::vector<std::string> _keywordList;  // sorted, for the program cache
  Revision _revision = NextRevision();
};

}  // namespace engine
