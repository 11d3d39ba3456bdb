/*
 * Creates GL framebuffers with colour and optional depth storage, resolves multisampled ones into
 * plain ones and reads pixels back to the CPU. The sample count picks the storage: renderbuffers
 * above one sample, textures otherwise. The same name fields hold either kind, so the destructor
 * branches on the count again. A target made for the window owns no GL objects and keeps
 * framebuffer name 0. Creating, resolving and reading change the framebuffer binding without
 * restoring it, so callers must bind what they need next.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool withDepth, int samples)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _samples(std::max(samples, 1)),
      _hasDepth(withDepth) {
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  // This path leaves both texture pointers null, since a renderbuffer cannot be sampled.
  if (_samples > 1) {
    glGenRenderbuffers(1, &_colorName);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorName);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorName);
    if (withDepth) {
      glGenRenderbuffers(1, &_depthName);
      glBindRenderbuffer(GL_RENDERBUFFER, _depthName);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width,
                                       _height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthName);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("A " + std::to_string(_samples) + "-sample render target is incomplete");
    }
    return;
  }

  glGenTextures(1, &_colorName);
  glBindTexture(GL_TEXTURE_2D, _colorName);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // No mipmaps are allocated and GL's default minifying filter expects them, so without this line
  // the texture would count as incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorName, 0);
  _color = Texture::WrapGL(_colorName, _width, _height);

  if (withDepth) {
    glGenTextures(1, &_depthName);
    glBindTexture(GL_TEXTURE_2D, _depthName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _width, _height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // GL ES treats a depth texture with linear filtering and no compare mode as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depthName, 0);
    _depth = Texture::WrapGL(_depthName, _width, _height);
  }
  // An incomplete target is logged but still constructed.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("A " + std::to_string(_width) + "x" + std::to_string(_height) +
               " render target is incomplete");
  }
}

std::unique_ptr<RenderTexture> RenderTexture::WindowFramebuffer(int width, int height) {
  // The default constructor is private, so std::make_unique could not call it. _hasDepth stays
  // false, which makes ResolveInto copy colour alone into the window.
  std::unique_ptr<RenderTexture> window(new RenderTexture());
  window->_width = std::max(width, 1);
  window->_height = std::max(height, 1);
  return window;
}

RenderTexture::~RenderTexture() {
  if (!gl::ContextAlive() || _framebuffer == 0) return;
  glDeleteFramebuffers(1, &_framebuffer);
  if (_samples > 1) {
    glDeleteRenderbuffers(1, &_colorName);
    if (_depthName != 0) glDeleteRenderbuffers(1, &_depthName);
    return;
  }
  glDeleteTextures(1, &_colorName);
  if (_depthName != 0) glDeleteTextures(1, &_depthName);
}

void RenderTexture::ResolveInto(RenderTexture& destination) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination._framebuffer);
  GLbitfield mask = GL_COLOR_BUFFER_BIT;
  if (_hasDepth && destination._hasDepth) mask |= GL_DEPTH_BUFFER_BIT;
  // A blit that includes depth must use GL_NEAREST, and a multisampled source needs matching
  // rectangles; otherwise GL raises an error and copies nothing.
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, destination._width, destination._height, mask,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, destination._framebuffer);
}

std::vector<uint8_t> RenderTexture::ReadPixels() const {
  const size_t row = static_cast<size_t>(_width) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(_height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  // Rows must be packed without padding to match `row`: with an alignment of 8, a 3-pixel row of
  // 12 bytes would take 16. The setting stays in force afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // GL's rows run bottom-up; images are stored top row first.
  std::vector<uint8_t> pixels(flipped.size());
  // With a height of 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
  for (int y = 0; y < _height; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * row],
                &flipped[static_cast<size_t>(_height - 1 - y) * row], row);
  }
  return pixels;
}

}  // namespace engine
