#include "engine/render/image_pool.h"

#include <algorithm>

namespace engine {

RenderTexture& ImagePool::Get(int width, int height, bool depth, int samples, long frame) {
  samples = std::max(samples, 1);
  for (auto& t : _images) {
    if (!t.inUse && t.texture->width() == width && t.texture->height() == height &&
        t.texture->hasDepth() == depth && t.texture->samples() == samples) {
      t.inUse = true;
      t.lastUsed = frame;
      return *t.texture;
    }
  }
  _images.push_back({std::make_unique<RenderTexture>(width, height, depth, samples), true, frame});
  return *_images.back().texture;
}

void ImagePool::Release(RenderTexture& image) {
  for (auto& t : _images) {
    if (t.texture.get() == &image) t.inUse = false;
  }
}

void ImagePool::ReleaseAll() {
  for (auto& t : _images) t.inUse = false;
}

void ImagePool::DropUnused(long now, long keepFrames) {
  // An image of a size still in use waits a while, as the effect that used it may come back.
  const auto sizeInUse = [&](const RenderTexture& image) {
    return std::any_of(_images.begin(), _images.end(), [&](const Entry& t) {
      return t.lastUsed == now && t.texture->width() == image.width() &&
             t.texture->height() == image.height();
    });
  };
  std::erase_if(_images, [&](const Entry& t) {
    if (t.lastUsed == now) return false;
    return now - t.lastUsed > keepFrames || !sizeInUse(*t.texture);
  });
}

size_t ImagePool::BytesOf(const RenderTexture* image) {
  if (image == nullptr || image->framebuffer() == 0) return 0;  // none, or the window's own
  const size_t pixels = static_cast<size_t>(image->width()) * static_cast<size_t>(image->height()) *
                        static_cast<size_t>(image->samples());
  return pixels * 4 * (image->hasDepth() ? 2 : 1);
}

size_t ImagePool::Bytes() const {
  size_t total = 0;
  for (const auto& t : _images) total += BytesOf(t.texture.get());
  return total;
}

}  // namespace engine
