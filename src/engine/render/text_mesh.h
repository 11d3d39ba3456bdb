#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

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

 protected:
  void AddLook(LookHash& look) const override;

 public:
  // The laid-out glyphs (local space); rebuilt when the text or its style changes.
  const Mesh& mesh();

 private:
  void Rebuild();
  std::shared_ptr<Mesh> _mesh;
  std::shared_ptr<Material> _atlasMaterial;
  std::string _builtText;
  std::shared_ptr<Font> _builtFont;
  std::shared_ptr<Texture> _builtAtlas;  // the atlas the mesh's coordinates belong to
  int _builtSize = 0;
  float _builtCharacterSize = 0;
  TextAnchor _builtAnchor = TextAnchor::MiddleCenter;
  TextAlign _builtAlignment = TextAlign::Center;
  Color _builtColor;
  float _builtSpacing = 0;
};

}  // namespace engine
