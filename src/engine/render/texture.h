#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/revision.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

// An image the GPU samples: a 2D texture or a cube map (six square faces, in GL's order +x, -x,
// +y, -y, +z, -z; a cube map is sampled with a world direction).
//
// The pixels (RGBA, 8 bits a channel, rows top to bottom) stay on the CPU side, so textures can
// be made, read and changed with no GL context (headless runs and tests); the GPU copy is made
// on first use by the renderer and refreshed after SetPixels. Shared between materials, sprites
// and the UI through shared_ptr; the GPU copy goes with the last owner.
class Texture {
 public:
  struct Options {
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;
  };

  // A 2D texture from `width` x `height` RGBA pixels (4 bytes each, top row first). Missing
  // pixels are filled with opaque white.
  static std::shared_ptr<Texture> FromRGBA(int width, int height, const uint8_t* rgba,
                                           Options options);
  static std::shared_ptr<Texture> FromRGBA(int width, int height, const uint8_t* rgba) {
    return FromRGBA(width, height, rgba, Options{});
  }
  // A cube map of six `size` x `size` RGBA faces in the order +x, -x, +y, -y, +z, -z.
  static std::shared_ptr<Texture> CubeFromRGBA(int size,
                                               const std::array<std::vector<uint8_t>, 6>& faces);
  // Textures whose pixels `make` paints only when they are first needed (drawn or read), and
  // which let them go once they are on the GPU; `make` paints them again should they be needed
  // once more (a new GL context, a read). A picture that is never shown is never painted.
  // SetPixels and UpdateRegion turn such a texture into an ordinary one.
  using PixelsMaker = std::function<std::vector<uint8_t>()>;
  static std::shared_ptr<Texture> MadeOnUse(int width, int height, PixelsMaker make,
                                            Options options);
  static std::shared_ptr<Texture> MadeOnUse(int width, int height, PixelsMaker make) {
    return MadeOnUse(width, height, std::move(make), Options{});
  }
  // The same for a cube map: `make` paints the six faces in the order above.
  using FacesMaker = std::function<std::array<std::vector<uint8_t>, 6>()>;
  static std::shared_ptr<Texture> CubeMadeOnUse(int size, FacesMaker make);
  // One opaque white pixel: what an unset texture parameter samples.
  static const std::shared_ptr<Texture>& White();
  static const std::shared_ptr<Texture>& WhiteCube();
  // A view of a GL texture owned by someone else (a render target's images); it has no CPU
  // pixels and never deletes the GL texture.
  static std::shared_ptr<Texture> WrapGL(GLuint name, int width, int height);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  bool isCube() const { return _cube; }
  const Options& options() const { return _options; }

  // How an image drawn sliced (Image::Type::Sliced) stretches this texture: the border, in texture
  // pixels in from the left, top, right and bottom edges, keeps its size (the corners are drawn
  // as they are, the edges stretch along their length and the middle both ways), and
  // `pixelsPerUnit` texture pixels make one unit of the image's rectangle. A small picture of a
  // rounded card thus serves a card of any size. No border: the image is drawn stretched whole.
  struct Slice {
    float left = 0, top = 0, right = 0, bottom = 0;
    float pixelsPerUnit = 1;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  };
  const Slice& slice() const { return _slice; }
  void SetSlice(const Slice& slice) {
    _slice = slice;
    _revision = NextRevision();
  }
  // Changes whenever its pixels or slicing do.
  Revision revision() const { return _revision; }
  // RGBA pixels of a 2D texture, or of cube face `face`.
  const std::vector<uint8_t>& pixels(int face = 0) const {
    if (_make && !_madeFaces) MakeFaces();
    return _faces[static_cast<size_t>(face)];
  }
  // Whether the pixels are on the CPU side now (a made-on-use texture's are not until needed, nor
  // once uploaded).
  bool holdsPixels() const { return !_make || _madeFaces; }

  // Replaces the pixels of a 2D texture (the size may change); uploaded again on next use.
  void SetPixels(int width, int height, const uint8_t* rgba);
  // Changes a rectangle of a 2D texture in place (the font atlas grows this way).
  void UpdateRegion(int x, int y, int width, int height, const uint8_t* rgba);

  // The GL name, uploading first when needed. Only with a current context.
  GLuint Bind(int unit);
  GLuint glName();

 private:
  Texture() = default;
  void Upload();
  void MakeFaces() const;

  int _width = 0;
  int _height = 0;
  bool _cube = false;
  Options _options;
  Slice _slice;
  mutable std::array<std::vector<uint8_t>, 6> _faces;  // made by _make when it is set
  FacesMaker _make;
  mutable bool _madeFaces = false;
  GLuint _name = 0;
  unsigned _generation = 0;
  bool _dirty = true;
  Revision _revision = NextRevision();
  bool _external = false;
};

}  // namespace engine
