#include "engine/render/renderer.h"

#include "engine/core/scene_object.h"

namespace engine {

namespace {

const std::shared_ptr<Material>& NoMaterial() {
  // Static, because sharedMaterial() returns a reference.
  static const std::shared_ptr<Material> none;
  return none;
}

}  // namespace

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  return materials.empty() ? NoMaterial() : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) {
    materials.push_back(std::move(material));
  } else {
    materials.front() = std::move(material);
  }
}

uint64_t Renderer::LookRevision() const {
  LookHash look;
  look.Add(enabled());
  look.Add(sceneObject().layer());
  look.Add(sortingOrder);
  for (const auto& material : materials) AddMaterialLook(look, material.get());
  AddLook(look);
  return look.value;
}

void AddMaterialLook(LookHash& look, const Material* material) {
  look.Add(static_cast<const void*>(material));
  if (material == nullptr) return;
  look.Add(material->revision());
  look.Add(material->renderQueue);
  for (const auto& [name, texture] : material->textures()) {
    if (texture) look.Add(texture->revision());
  }
}

}  // namespace engine
