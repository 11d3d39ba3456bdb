#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const uint8_t* rgba,
                                           Options options) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->_options = options;
  texture->SetPixels(width, height, rgba);
  return texture;
}

std::shared_ptr<Texture> Texture::CubeFromRGBA(int size,
                                               const std::array<std::vector<uint8_t>, 6>& faces) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->_cube = true;
  texture->_width = texture->_height = std::max(size, 1);
  const size_t bytes =
      static_cast<size_t>(texture->_width) * static_cast<size_t>(texture->_height) * 4;
  for (size_t i = 0; i < 6; ++i) {
    texture->_faces[i] = faces[i];
    // Short faces are padded with 255 and long ones cut, so Upload() can read width * height * 4
    // bytes from each.
    texture->_faces[i].resize(bytes, 255);
  }
  return texture;
}

std::shared_ptr<Texture> Texture::CubeMadeOnUse(int size, FacesMaker make) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->_cube = true;
  texture->_width = texture->_height = std::max(size, 1);
  texture->_make = std::move(make);
  return texture;
}

std::shared_ptr<Texture> Texture::MadeOnUse(int width, int height, PixelsMaker make,
                                            Options options) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->_options = options;
  texture->_width = std::max(width, 1);
  texture->_height = std::max(height, 1);
  // Adapts the single-image maker to the six-face signature: its pixels become face 0 and the
  // other five stay empty.
  texture->_make = [make = std::move(make)] { return std::array<std::vector<uint8_t>, 6>{make()}; };
  return texture;
}

// Const because pixels() calls it, hence the mutable faces and flag. `_make` must be set. Only
// face 0 of a 2D texture is brought to full size, which avoids filling five faces that are not
// used.
void Texture::MakeFaces() const {
  _faces = _make();
  const size_t bytes = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
  for (size_t i = 0; i < (_cube ? _faces.size() : 1); ++i) _faces[i].resize(bytes, 255);
  _madeFaces = true;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    return FromRGBA(1, 1, pixel);
  }();
  return white;
}

const std::shared_ptr<Texture>& Texture::WhiteCube() {
  static const std::shared_ptr<Texture> white = [] {
    std::array<std::vector<uint8_t>, 6> faces;
    for (auto& f : faces) f.assign(4, 255);
    return CubeFromRGBA(1, faces);
  }();
  return white;
}

std::shared_ptr<Texture> Texture::WrapGL(GLuint name, int width, int height) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->_width = width;
  texture->_height = height;
  texture->_name = name;
  texture->_external = true;
  texture->_dirty = false;
  texture->_generation = gl::ContextGeneration();
  return texture;
}

Texture::~Texture() {
  if (_external) return;
  // A name from an earlier context may belong to a different texture in the current one, so it is
  // deleted only when the generations match.
  if (_name != 0 && gl::ContextAlive() && _generation == gl::ContextGeneration()) {
    glDeleteTextures(1, &_name);
  }
}

void Texture::SetPixels(int width, int height, const uint8_t* rgba) {
  _make = nullptr;
  _width = std::max(width, 1);
  _height = std::max(height, 1);
  const size_t bytes = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
  _faces[0].assign(bytes, 255);
  if (rgba != nullptr && width > 0 && height > 0) std::memcpy(_faces[0].data(), rgba, bytes);
  _dirty = true;
  _revision = NextRevision();
}

void Texture::UpdateRegion(int x, int y, int width, int height, const uint8_t* rgba) {
  if (_cube || rgba == nullptr) return;
  if (_make) {
    if (!_madeFaces) MakeFaces();
    _make = nullptr;
  }
  for (int row = 0; row < height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= _height) continue;
    for (int col = 0; col < width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= _width) continue;
      std::memcpy(
          &_faces[0][(static_cast<size_t>(ty) * static_cast<size_t>(_width) +
                      static_cast<size_t>(tx)) *
                     4],
          &rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) *
                4],
          4);
    }
  }
  _dirty = true;
  _revision = NextRevision();
}

GLuint Texture::glName() {
  if (_external) return _name;
  if (_name == 0 || _generation != gl::ContextGeneration() || _dirty) Upload();
  return _name;
}

GLuint Texture::Bind(int unit) {
  const GLuint name = glName();
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  // An upload inside glName() binds to whichever unit was active then, so this bind on `unit` is
  // needed either way.
  glBindTexture(_cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, name);
  return name;
}

void Texture::Upload() {
  // A dirty texture in the same context keeps its name, and only its image is replaced.
  if (_name == 0 || _generation != gl::ContextGeneration()) {
    glGenTextures(1, &_name);
    _generation = gl::ContextGeneration();
  }
  const GLenum target = _cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glBindTexture(target, _name);
  // Rows are tightly packed; a leftover alignment of 8 would misread images of odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (_make && !_madeFaces) MakeFaces();
  if (_cube) {
    for (int face = 0; face < 6; ++face) {
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGBA8, _width,
                   _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _faces[static_cast<size_t>(face)].data());
    }
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 _faces[0].data());
  }
  const bool linear = _options.filter == TextureFilter::Linear;
  const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (_options.mipmaps) {
    glGenerateMipmap(target);
    // Mipmap filters are chosen only when the levels exist. GL's default minifying filter expects
    // mipmaps, so a texture without them needs the plain filter set explicitly.
    min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  }
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap =
      (_options.wrap == TextureWrap::Repeat && !_cube) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  if (_cube) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  _dirty = false;
  if (_make) {
    // Swapping with an empty vector releases the memory, which clear() would keep reserved.
    for (auto& face : _faces) std::vector<uint8_t>().swap(face);
    _madeFaces = false;
  }
}

}  // namespace engine
