#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_mesh_util.h"
#include "engine/render/render_system.h"

namespace engine {

const Mesh& TextMesh::mesh() {
  Rebuild();
  return *_mesh;
}

void TextMesh::Rebuild() {
  const std::shared_ptr<Font> f = font ? font : Font::Default();
  if (_mesh && text == _builtText && f == _builtFont && fontSize == _builtSize &&
      characterSize == _builtCharacterSize && anchor == _builtAnchor &&
      alignment == _builtAlignment && color == _builtColor && lineSpacing == _builtSpacing) {
    return;
  }
  if (!_mesh) _mesh = std::make_shared<Mesh>();
  ClearMesh(*_mesh);
  // Recorded before the return below, so empty text is remembered as an empty mesh and not rebuilt
  // on each call.
  _builtText = text;
  _builtFont = f;
  _builtSize = fontSize;
  _builtCharacterSize = characterSize;
  _builtAnchor = anchor;
  _builtAlignment = alignment;
  _builtColor = color;
  _builtSpacing = lineSpacing;
  if (!f || text.empty()) return;

  const float px = static_cast<float>(std::max(fontSize, 4));
  const auto lines = f->BreakLines(text, px, 0.0f);
  const Font::Metrics m = f->GetMetrics(px);
  const float step = m.lineHeight * lineSpacing;
  const float blockHeight = m.ascent + m.descent + step * static_cast<float>(lines.size() - 1);
  float blockWidth = 0;
  std::vector<float> widths;
  for (const auto& line : lines) {
    widths.push_back(f->MeasureLine(line, px));
    blockWidth = std::max(blockWidth, widths.back());
  }
  // Measuring added every glyph: this is the atlas the layout's coordinates belong to.
  _builtAtlas = f->Atlas(px);
  const int a = static_cast<int>(anchor);
  // The anchor's value is row * 3 + column. MiddleCenter is 4: 4 % 3 = 1 and 4 / 3 = 1 shift the
  // block by half its width and half its height.
  const float ox = (a % 3 == 0) ? 0.0f : (a % 3 == 1 ? -blockWidth * 0.5f : -blockWidth);
  const float oy = (a / 3 == 0) ? 0.0f : (a / 3 == 1 ? -blockHeight * 0.5f : -blockHeight);
  // Dividing by the clamped px keeps the world size independent of the raster size: a fontSize of
  // 2 is rasterised at 4 pixels and one em still measures characterSize.
  const float scale = characterSize / px;
  std::vector<Font::GlyphQuad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = 0;
    // Alignment moves a line within the block, separately from the anchor: in a block 100 wide, a
    // right-aligned line of 60 starts at 40.
    if (alignment == TextAlign::Center) x = (blockWidth - widths[i]) * 0.5f;
    if (alignment == TextAlign::Right) x = blockWidth - widths[i];
    f->LayoutLine(lines[i], px, vec2(x + ox, m.ascent + step * static_cast<float>(i) + oy), quads);
  }
  // Pixels run y down; the text's plane runs y up.
  for (const auto& q : quads) {
    const vec3 tl(q.min.x * scale, -q.min.y * scale, 0), tr(q.max.x * scale, -q.min.y * scale, 0);
    const vec3 br(q.max.x * scale, -q.max.y * scale, 0), bl(q.min.x * scale, -q.max.y * scale, 0);
    AppendQuad(*_mesh, {tl, tr, br, bl},
               {vec2(q.uvMin.x, q.uvMin.y), vec2(q.uvMax.x, q.uvMin.y), vec2(q.uvMax.x, q.uvMax.y),
                vec2(q.uvMin.x, q.uvMax.y)},
               color);
  }
}

void TextMesh::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  Rebuild();
  if (!_mesh || _mesh->positions.empty() || !_builtFont || !_builtAtlas) return;
  if (materials.empty()) materials.push_back(Material::Create("Sprites/Default"));
  Material* material = materials.front().get();
  if (material == nullptr) return;
  // The draw gets a raw pointer; `_builtAtlas` keeps the texture alive behind it.
  list.Add(*_mesh, *material, transform().localToWorld(), sortingOrder).mainTexture =
      _builtAtlas.get();
}

void TextMesh::AddLook(LookHash& look) const {
  look.Add(text);
  look.Add(color);
  look.Add(fontSize);
  look.Add(characterSize);
}

}  // namespace engine
