#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// A picture: part of a texture with its size in pixels. Shared by sprite renderers and UI images.
struct Sprite {
  std::shared_ptr<Texture> texture;
  vec2 uvMin{0, 0};  // v = 0 is the top row of the image
  vec2 uvMax{1, 1};
  vec2 pixelSize{1, 1};
  float pixelsPerUnit = 100.0f;

  // The whole of a texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                             float pixelsPerUnit = 100.0f);
};

}  // namespace engine
