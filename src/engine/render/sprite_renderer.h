#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite as a flat quad in its object's xy plane, centred on the object, readable from
// a camera looking along +z at it; `size` (world units) overrides the sprite's own.
class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;  // nullptr: a plain square in `color`
  Color color{1, 1, 1, 1};
  vec2 size{0, 0};
  bool flipX = false;
  void CollectDraws(DrawList& list, const Camera& camera) override;

 protected:
  void AddLook(LookHash& look) const override;

 private:
  std::shared_ptr<Mesh> _quad;
};

}  // namespace engine
