#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_mesh_util.h"
#include "engine/render/render_system.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  if (texture)
    sprite->pixelSize = {static_cast<float>(texture->width()),
                         static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

void SpriteRenderer::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  // The default material is stored in the list, so it is created once and then reused.
  if (materials.empty()) materials.push_back(Material::Create("Sprites/Default"));
  Material* material = materials.front().get();
  if (material == nullptr) return;
  if (!_quad) _quad = std::make_shared<Mesh>();
  vec2 extent = size;
  // One side at zero or below drops both: 200 x 100 pixels at 100 per unit then give 2 x 1 units.
  if (extent.x <= 0.0f || extent.y <= 0.0f) {
    extent = sprite ? sprite->pixelSize / std::max(sprite->pixelsPerUnit, 0.0001f) : vec2(1.0f);
  }
  const vec2 h = extent * 0.5f;
  vec2 uvMin = sprite ? sprite->uvMin : vec2(0.0f), uvMax = sprite ? sprite->uvMax : vec2(1.0f);
  if (flipX) std::swap(uvMin.x, uvMax.x);
  ClearMesh(*_quad);
  AppendQuad(*_quad,
             {vec3(-h.x, h.y, 0), vec3(h.x, h.y, 0), vec3(h.x, -h.y, 0), vec3(-h.x, -h.y, 0)},
             {vec2(uvMin.x, uvMin.y), vec2(uvMax.x, uvMin.y), vec2(uvMax.x, uvMax.y),
              vec2(uvMin.x, uvMax.y)},
             color);
  // The texture is set on this draw, not on the material, so sprites sharing a material can show
  // different pictures.
  list.Add(*_quad, *material, transform().localToWorld(), sortingOrder, true).mainTexture =
      sprite && sprite->texture ? sprite->texture.get() : Texture::White().get();
}

void SpriteRenderer::AddLook(LookHash& look) const {
  look.Add(static_cast<const void*>(sprite.get()));
  if (sprite && sprite->texture) look.Add(sprite->texture->revision());
  look.Add(color);
  look.Add(size);
  look.Add(flipX);
}

}  // namespace engine
