#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/render_texture.h"

namespace engine {

// The renderer's scratch images: pictures, their multisampled twins and the effects' smaller
// images, handed out for a pass and returned (or all returned at the end of a frame). An image
// not handed out for a while is let go (DropUnused).
class ImagePool {
 public:
  // An image of this kind not in use, or a new one; `frame` is the renderer's count of frames
  // with the 3D scene, recorded as the image's last use.
  RenderTexture& Get(int width, int height, bool depth, int samples, long frame);
  void Release(RenderTexture& image);
  void ReleaseAll();
  // Lets go of the images not handed out in frame `now`: at once when no image of their size
  // was (the menu's smaller backdrop once the flight runs), otherwise after `keepFrames`.
  void DropUnused(long now, long keepFrames);
  void Clear() { _images.clear(); }
  // The driver's copies: 4 bytes a pixel of colour and of depth, times samples.
  size_t Bytes() const;
  static size_t BytesOf(const RenderTexture* image);

 private:
  struct Entry {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    long lastUsed = 0;
  };
  std::vector<Entry> _images;
};

}  // namespace engine
