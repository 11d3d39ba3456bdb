#pragma once

#include <memory>

#include "engine/render/gl.h"
#include "engine/render/texture.h"

namespace engine {

// An image the GPU draws into: a colour texture (RGBA, 8 bits a channel) and, optionally, a
// depth texture that later passes can sample. Cameras draw into these and screen effects pass
// them along. With `samples` > 1 it is multisampled (smooth edges) and has no textures: it is
// drawn into and then resolved into a plain one. Needs a current GL context for its whole life.
class RenderTexture {
 public:
  RenderTexture(int width, int height, bool withDepth = true, int samples = 1);
  // The window's own framebuffer (GL's default one) as a target of this size: drawn into and read
  // back like any other, until the buffers are swapped, but with no texture to sample.
  static std::unique_ptr<RenderTexture> WindowFramebuffer(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  bool hasDepth() const { return _hasDepth; }
  int samples() const { return _samples; }
  GLuint framebuffer() const { return _framebuffer; }
  // The colour image as a texture a material can sample ("_MainTex" of a screen effect); nullptr
  // for a multisampled image and for the window's framebuffer.
  const std::shared_ptr<Texture>& colorTexture() const { return _color; }
  // The depth image, or nullptr without depth.
  const std::shared_ptr<Texture>& depthTexture() const { return _depth; }

  // Reads the colour image back as RGBA rows, top row first (single-sampled images only).
  std::vector<uint8_t> ReadPixels() const;
  // Copies colour and depth of this (multisampled) image into `destination`, of the same size,
  // averaging the samples of each pixel.
  void ResolveInto(RenderTexture& destination) const;

 private:
  RenderTexture() = default;

  int _width = 1;
  int _height = 1;
  int _samples = 1;
  bool _hasDepth = false;
  GLuint _framebuffer = 0;
  GLuint _colorName = 0;
  GLuint _depthName = 0;
  std::shared_ptr<Texture> _color;
  std::shared_ptr<Texture> _depth;
};

}  // namespace engine
