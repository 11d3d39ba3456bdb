/*
 * Turns renderer components into entries of a camera's draw list, each with a mesh, a material, a
 * model matrix and a sorting order. Mesh renderers submit an existing mesh once per material,
 * while sprites and text build their own quads first. A sprite rewrites its quad on each
 * collection; text compares its settings with those of the last build and lays out again when one
 * differs. Both use the front material and set its _MainTex before adding the draw.
 */
#include "engine/render/renderers.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

const std::shared_ptr<Material>& NoMaterial() {
  static const std::shared_ptr<Material> none;
  return none;
}

// One material serves every renderer whose list is empty, so a change to it shows on all of them.
// The static pointer keeps it alive after the returned copy is gone, which matters because callers
// pass on a plain reference.
std::shared_ptr<Material> DefaultMaterial() {
  static const std::shared_ptr<Material> material = Material::Lit();
  return material;
}

// Two triangles facing -z from four corners given top-left, top-right, bottom-right, bottom-left.
void AppendQuad(Mesh& mesh, const std::array<vec3, 4>& p, const std::array<vec2, 4>& uv, const Color& color) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  // Corners 0 and 2 are written twice, giving six vertices per quad and no indices.
  for (const int i : order) {
    mesh.positions.push_back(p[static_cast<size_t>(i)]);
    mesh.normals.emplace_back(0.0f, 0.0f, -1.0f);
    mesh.colors.push_back(color);
    mesh.uvs.push_back(uv[static_cast<size_t>(i)]);
  }
}

void ClearMesh(Mesh& mesh) {
  mesh.positions.clear();
  mesh.normals.clear();
  mesh.colors.clear();
  mesh.uvs.clear();
  mesh.indices.clear();
  // AppendQuad does not mark the mesh, so this call is what announces the new contents; callers
  // append their quads right after it, before the mesh is drawn.
  mesh.MarkChanged();
}

}  // namespace

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  return materials.empty() ? NoMaterial() : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) {
    materials.push_back(std::move(material));
  } else {
    materials.front() = std::move(material);
  }
}

void MeshRenderer::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  // The lookup repeats on each collection until a filter is found, so one added later is picked
  // up.
  if (!_filter) _filter = GetComponent<MeshFilter>();
  MeshFilter* filter = _filter.get();
  if (filter == nullptr) return;
  Mesh* mesh = filter->mesh.get();
  if (mesh == nullptr) return;
  const mat4& model = transform().localToWorld();
  if (materials.empty()) {
    list.Add(*mesh, *DefaultMaterial(), model, sortingOrder);
    return;
  }
  for (const auto& material : materials) {
    // Null entries are skipped without a fallback: a list holding nothing but nulls draws nothing,
    // whereas an empty list gets the default material.
    if (material) list.Add(*mesh, *material, model, sortingOrder);
  }
}

void SkinnedMeshRenderer::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  if (!sharedMesh) return;
  const mat4& model = transform().localToWorld();
  if (materials.empty()) {
    list.Add(*sharedMesh, *DefaultMaterial(), model, sortingOrder);
    return;
  }
  for (const auto& material : materials) {
    if (material) list.Add(*sharedMesh, *material, model, sortingOrder);
  }
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) sprite->pixelSize = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

void SpriteRenderer::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  if (materials.empty()) materials.push_back(Material::Create("Sprites/Default"));
  Material* material = materials.front().get();
  if (material == nullptr) return;
  if (!_quad) _quad = std::make_shared<Mesh>();
  vec2 extent = size;
  // One non-positive side discards the whole explicit size. A 64 by 32 pixel sprite at 100 pixels
  // per unit then measures 0.64 by 0.32, and without a sprite the quad is 1 by 1. The lower bound
  // avoids dividing by zero.
  if (extent.x <= 0.0f || extent.y <= 0.0f) {
    extent = sprite ? sprite->pixelSize / std::max(sprite->pixelsPerUnit, 0.0001f) : vec2(1.0f);
  }
  const vec2 h = extent * 0.5f;
  vec2 uvMin = sprite ? sprite->uvMin : vec2(0.0f), uvMax = sprite ? sprite->uvMax : vec2(1.0f);
  // Mirrors the image by exchanging the u coordinates; the corners stay put, so the winding is
  // unchanged and culling is unaffected.
  if (flipX) std::swap(uvMin.x, uvMax.x);
  material->SetTexture("_MainTex", sprite ? sprite->texture : nullptr);
  ClearMesh(*_quad);
  AppendQuad(*_quad, {vec3(-h.x, h.y, 0), vec3(h.x, h.y, 0), vec3(h.x, -h.y, 0), vec3(-h.x, -h.y, 0)},
             {vec2(uvMin.x, uvMin.y), vec2(uvMax.x, uvMin.y), vec2(uvMax.x, uvMax.y), vec2(uvMin.x, uvMax.y)}, color);
  list.Add(*_quad, *material, transform().localToWorld(), sortingOrder, true);
}

const Mesh& TextMesh::mesh() {
  Rebuild();
  return *_mesh;
}

// Rebuilds the mesh when an input differs from its _built copy. A new field that affects layout
// must be added to both the comparison and the copies, or changing it would leave stale text.
void TextMesh::Rebuild() {
  const std::shared_ptr<Font> f = font ? font : Font::Default();
  if (_mesh && text == _builtText && f == _builtFont && fontSize == _builtSize &&
      characterSize == _builtCharacterSize && anchor == _builtAnchor && alignment == _builtAlignment &&
      color == _builtColor && lineSpacing == _builtSpacing) {
    return;
  }
  if (!_mesh) _mesh = std::make_shared<Mesh>();
  ClearMesh(*_mesh);
  _builtText = text;
  _builtFont = f;
  _builtSize = fontSize;
  _builtCharacterSize = characterSize;
  _builtAnchor = anchor;
  _builtAlignment = alignment;
  _builtColor = color;
  _builtSpacing = lineSpacing;
  // The copies are already stored, so empty text leaves an empty mesh that is not rebuilt on each
  // call.
  if (!f || text.empty()) return;

  const float px = static_cast<float>(std::max(fontSize, 4));
  const auto lines = f->BreakLines(text, px, 0.0f);
  const Font::Metrics m = f->GetMetrics(px);
  const float step = m.lineHeight * lineSpacing;
  // Three lines with ascent 12, descent 4 and step 20 give 12 + 4 + 2 * 20 = 56 pixels.
  const float blockHeight = m.ascent + m.descent + step * static_cast<float>(lines.size() - 1);
  float blockWidth = 0;
  std::vector<float> widths;
  for (const auto& line : lines) {
    widths.push_back(f->MeasureLine(line, px));
    blockWidth = std::max(blockWidth, widths.back());
  }
  // The anchor's number encodes column as a % 3 and row as a / 3. Value 5 is column 2, row 1: the
  // block shifts left by its full width and up by half its height.
  const int a = static_cast<int>(anchor);
  const float ox = (a % 3 == 0) ? 0.0f : (a % 3 == 1 ? -blockWidth * 0.5f : -blockWidth);
  const float oy = (a / 3 == 0) ? 0.0f : (a / 3 == 1 ? -blockHeight * 0.5f : -blockHeight);
  const float scale = characterSize / px;
  std::vector<Font::GlyphQuad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = 0;
    if (alignment == TextAlign::Center) x = (blockWidth - widths[i]) * 0.5f;
    if (alignment == TextAlign::Right) x = blockWidth - widths[i];
    f->LayoutLine(lines[i], px, vec2(x + ox, m.ascent + step * static_cast<float>(i) + oy), quads);
  }
  // Pixels run y down; the text's plane runs y up.
  for (const auto& q : quads) {
    const vec3 tl(q.min.x * scale, -q.min.y * scale, 0), tr(q.max.x * scale, -q.min.y * scale, 0);
    const vec3 br(q.max.x * scale, -q.max.y * scale, 0), bl(q.min.x * scale, -q.max.y * scale, 0);
    AppendQuad(*_mesh, {tl, tr, br, bl},
               {vec2(q.uvMin.x, q.uvMin.y), vec2(q.uvMax.x, q.uvMin.y), vec2(q.uvMax.x, q.uvMax.y), vec2(q.uvMin.x, q.uvMax.y)},
               color);
  }
}

void TextMesh::CollectDraws(DrawList& list, const Camera& /*camera*/) {
  Rebuild();
  if (!_mesh || _mesh->positions.empty() || !_builtFont) return;
  if (materials.empty()) materials.push_back(Material::Create("Sprites/Default"));
  Material* material = materials.front().get();
  if (material == nullptr) return;
  // The size is clamped exactly as in Rebuild, so the atlas belongs to the size whose glyph
  // coordinates are in the mesh.
  material->SetTexture("_MainTex", _builtFont->Atlas(static_cast<float>(std::max(fontSize, 4))));
  list.Add(*_mesh, *material, transform().localToWorld(), sortingOrder);
}

}  // namespace engine
