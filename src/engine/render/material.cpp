#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}

// The shader is looked up first, so an unknown name gives null before a material is built.
std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  auto shader = Shader::Find(shaderName);
  if (!shader) return nullptr;
  auto material = std::make_shared<Material>(std::move(shader));
  material->name = std::string(shaderName);
  return material;
}

std::shared_ptr<Material> Material::Lit(const Color& color) {
  auto material = Create("Lit");
  material->SetColor(color);
  return material;
}

void Material::SetValue(std::string_view name, const vec4& value) {
  auto it = _vectors.find(name);
  if (it == _vectors.end()) {
    _vectors.emplace(std::string(name), value);
  } else if (it->second != value) {
    it->second = value;
  } else {
    return;
  }
  _revision = NextRevision();
}

void Material::SetFloat(std::string_view name, float value) {
  SetValue(name, vec4(value, 0, 0, 0));
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = _vectors.find(name);
  if (it != _vectors.end()) return it->second.x;
  if (_shader) {
    if (const ShaderProperty* p = _shader->FindProperty(name)) return p->defaultValue.x;
  }
  return fallback;
}

void Material::SetColor(std::string_view name, const Color& value) {
  SetValue(name, value.ToVec4());
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
  const vec4 v = GetVector(name, fallback.ToVec4());
  return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view name, const vec4& value) {
  SetValue(name, value);
}

vec4 Material::GetVector(std::string_view name, const vec4& fallback) const {
  auto it = _vectors.find(name);
  if (it != _vectors.end()) return it->second;
  if (_shader) {
    if (const ShaderProperty* p = _shader->FindProperty(name)) return p->defaultValue;
  }
  return fallback;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  auto it = _textures.find(name);
  if (it == _textures.end()) {
    _textures.emplace(std::string(name), std::move(texture));
  } else if (it->second != texture) {
    it->second = std::move(texture);
  } else {
    return;
  }
  _revision = NextRevision();
}

// Unlike the number getters this does not ask the shader: an unset texture is null even when the
// shader declares the name.
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

bool Material::Declares(std::string_view name, ShaderProperty::Type a,
                        ShaderProperty::Type b) const {
  if (!_shader) return false;
  const ShaderProperty* p = _shader->FindProperty(name);
  return p != nullptr && (p->type == a || p->type == b);
}

// The table does not record types, so a name given a colour counts as a float here too.
bool Material::HasFloat(std::string_view name) const {
  return _vectors.count(name) != 0 ||
         Declares(name, ShaderProperty::Type::Float, ShaderProperty::Type::Float);
}

bool Material::HasColor(std::string_view name) const {
  return _vectors.count(name) != 0 ||
         Declares(name, ShaderProperty::Type::Color, ShaderProperty::Type::Vector);
}

bool Material::HasTexture(std::string_view name) const {
  return _textures.count(name) != 0 ||
         Declares(name, ShaderProperty::Type::Texture, ShaderProperty::Type::Cubemap);
}

void Material::EnableKeyword(std::string_view keyword) {
  if (_keywords.insert(std::string(keyword)).second) {
    _keywordList.assign(_keywords.begin(), _keywords.end());
    _revision = NextRevision();
  }
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = _keywords.find(keyword);
  if (it != _keywords.end()) {
    _keywords.erase(it);
    _keywordList.assign(_keywords.begin(), _keywords.end());
    _revision = NextRevision();
  }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return _keywords.count(keyword) != 0;
}

}  // namespace engine
