#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;
class DrawList;

// Base of everything that puts triangles on screen. A renderer draws while it is enabled and its
// object active; `sortingOrder` orders transparent things drawn by the same camera (higher
// later, on top), before distance does.
class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  int sortingOrder = 0;

  // The first material (what most objects have), shared with every other user of it.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // Renderer side: adds this frame's draws for `camera`.
  virtual void CollectDraws(DrawList& list, const Camera& camera) = 0;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

// Draws its object's MeshFilter mesh with its materials (one material for the whole mesh: the
// shapes are single-material; further materials draw the mesh again, e.g. an outline).
class MeshRenderer : public Renderer {
 public:
  void CollectDraws(DrawList& list, const Camera& camera) override;

 private:
  Ref<MeshFilter> _filter;
};

// The renderer of characters and props whose mesh is swapped as a whole (a pose or variant per
// mesh). It holds its mesh itself; there are no bones.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  void CollectDraws(DrawList& list, const Camera& camera) override;
};

// A picture: part of a texture with its size in pixels. Shared by sprite renderers and UI images.
struct Sprite {
  std::shared_ptr<Texture> texture;
  vec2 uvMin{0, 0};  // v = 0 is the top row of the image
  vec2 uvMax{1, 1};
  vec2 pixelSize{1, 1};
  float pixelsPerUnit = 100.0f;

  // The whole of a texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
};

// Draws a sprite as a flat quad in its object's xy plane, centred on the object, readable from
// a camera looking along +z at it; `size` (world units) overrides the sprite's own.
class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;  // nullptr: a plain square in `color`
  Color color{1, 1, 1, 1};
  vec2 size{0, 0};
  bool flipX = false;
  void CollectDraws(DrawList& list, const Camera& camera) override;

 private:
  std::shared_ptr<Mesh> _quad;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text in the world, laid out with a real font in its object's xy plane and readable from a
// camera looking along +z at it. `characterSize` is the world height of one em; the font is
// rasterised at `fontSize` pixels (sharper when larger).
class TextMesh : public Renderer {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // nullptr: Font::Default()
  int fontSize = 48;
  float characterSize = 1.0f;
  Color color{1, 1, 1, 1};
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlign alignment = TextAlign::Center;
  float lineSpacing = 1.0f;

  void CollectDraws(DrawList& list, const Camera& camera) override;
  // The laid-out glyphs (local space); rebuilt when the text or its style changes.
  const Mesh& mesh();

 private:
  void Rebuild();
  std::shared_ptr<Mesh> _mesh;
  std::shared_ptr<Material> _atlasMaterial;
  std::string _builtText;
  std::shared_ptr<Font> _builtFont;
  int _builtSize = 0;
  float _builtCharacterSize = 0;
  TextAnchor _builtAnchor = TextAnchor::MiddleCenter;
  TextAlign _builtAlignment = TextAlign::Center;
  Color _builtColor;
  float _builtSpacing = 0;
};

}  // namespace engine
