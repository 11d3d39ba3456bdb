/*
 * Treats the front of a renderer's material list as its single material; setting it leaves later
 * entries alone.
 */
#include "engine/render/renderer.h"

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

}  // namespace engine
