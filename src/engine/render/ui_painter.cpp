/*
 * Records 2D drawing as one vertex list cut into batches, and keeps the global list of drawers
 * that do the recording. Rectangles, images and glyphs become quads, quads become triangles, and
 * all of them reach Append(), which applies the current clip and decides where a batch ends. Clips
 * are stored on the stack already intersected. RunDrawers() hands one painter to the registered
 * drawers in turn, so their output accumulates until Clear().
 */
#include "engine/render/ui_painter.h"

#include <algorithm>

namespace engine {

namespace {

struct DrawerEntry {
  int id;
  int order;
  UiPainter::Drawer drawer;
};

// A function-local static is constructed on first use, so drawers can be registered even while
// other globals are being initialised.
std::vector<DrawerEntry>& Drawers() {
  static std::vector<DrawerEntry> drawers;
  return drawers;
}

int g_nextDrawerId = 1;

}  // namespace

Rect Rect::Intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x);
  const float y0 = std::max(y, o.y);
  const float x1 = std::min(xMax(), o.xMax());
  const float y1 = std::min(yMax(), o.yMax());
  // Clamping keeps disjoint rectangles from giving a negative size: edges x0 = 20 and x1 = 10 give
  // width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiPainter::Append(const UiVertex* vertices, size_t count,
                       const std::shared_ptr<Texture>& texture) {
  if (count == 0) return;
  const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
  const std::optional<Rect> clip = currentClip();
  // Only the last batch can grow, because recording order is drawing order. Two filled rectangles
  // under the same clip share a batch; a glyph between them would split it into three.
  if (_batches.empty() || _batches.back().texture != tex || _batches.back().clip != clip) {
    // The batch starts at the current end of the vertex list, so it has to be added before the
    // vertices are.
    _batches.push_back({tex, clip, _vertices.size(), 0});
  }
  _vertices.insert(_vertices.end(), vertices, vertices + count);
  _batches.back().vertexCount += count;
}

void UiPainter::FillRect(const Rect& rect, const Color& color) {
  DrawImage(rect, nullptr, {0, 0, 1, 1}, color);
}

void UiPainter::DrawImage(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv,
                          const Color& tint) {
  DrawQuad({UiVertex{{rect.x, rect.y}, {uv.x, uv.y}, tint},
            UiVertex{{rect.xMax(), rect.y}, {uv.xMax(), uv.y}, tint},
            UiVertex{{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}, tint},
            UiVertex{{rect.x, rect.yMax()}, {uv.x, uv.yMax()}, tint}},
           texture);
}

void UiPainter::DrawQuad(const std::array<UiVertex, 4>& c,
                         const std::shared_ptr<Texture>& texture) {
  // Splits the quad along the diagonal from corner 0 to corner 2.
  const UiVertex tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
  Append(tris, 6, texture);
}

void UiPainter::DrawTriangles(const std::vector<UiVertex>& vertices,
                              const std::shared_ptr<Texture>& texture) {
  // Leftover vertices that don't complete a triangle are dropped, so 8 vertices draw as 6. This
  // keeps later triangles in the same batch aligned to threes.
  Append(vertices.data(), vertices.size() - vertices.size() % 3, texture);
}

vec2 UiPainter::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) const {
  const std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
  if (!font) return {0, 0};
  const auto lines = font->BreakLines(text, style.size, maxWidth);
  const Font::Metrics m = font->GetMetrics(style.size);
  float width = 0;
  for (const auto& line : lines) width = std::max(width, font->MeasureLine(line, style.size));
  // Must stay the same formula as blockHeight in DrawText(): line spacing applies between lines,
  // so a single line is just ascent plus descent.
  const float height = m.ascent + m.descent +
                       m.lineHeight * style.lineSpacing * static_cast<float>(lines.size() - 1);
  return {width, height};
}

void UiPainter::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  const std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
  if (!font || text.empty()) return;
  const auto lines = font->BreakLines(text, style.size, style.wrap ? box.width : 0.0f);
  const Font::Metrics m = font->GetMetrics(style.size);
  const float step = m.lineHeight * style.lineSpacing;
  const float blockHeight = m.ascent + m.descent + step * static_cast<float>(lines.size() - 1);
  float top = box.y;
  // A block taller than its box gives a negative offset and sticks out equally above and below:
  // height 100 in a box of 60 starts 20 pixels above it.
  if (style.verticalAlign == TextVAlign::Middle) top = box.y + (box.height - blockHeight) * 0.5f;
  if (style.verticalAlign == TextVAlign::Bottom) top = box.yMax() - blockHeight;

  std::vector<Font::GlyphQuad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Measuring adds the line's glyphs (the atlas may grow): the layout below and the atlas
    // fetched after it belong together.
    const float width = font->MeasureLine(lines[i], style.size);
    float x = box.x;
    if (style.align == TextAlign::Center) x = box.x + (box.width - width) * 0.5f;
    if (style.align == TextAlign::Right) x = box.xMax() - width;
    quads.clear();
    // Whole pixels keep small text crisp.
    const vec2 origin{std::round(x), std::round(top + m.ascent + step * static_cast<float>(i))};
    font->LayoutLine(lines[i], style.size, origin, quads);
    // Fetched for each line, since a later line may change the atlas. Batches already recorded
    // hold their own reference to the one they were laid out with.
    const std::shared_ptr<Texture> atlas = font->Atlas(style.size);
    for (const auto& q : quads) {
      DrawQuad({UiVertex{{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, style.color},
                UiVertex{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, style.color},
                UiVertex{{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, style.color},
                UiVertex{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, style.color}},
               atlas);
    }
  }
}

void UiPainter::PushClip(const Rect& rect) {
  // Storing the intersection means the top entry alone is the clip in force, and popping restores
  // the outer one. Pushing (50, 50, 100, 100) inside (0, 0, 100, 100) stores (50, 50, 50, 50).
  _clips.push_back(_clips.empty() ? rect : _clips.back().Intersect(rect));
}

void UiPainter::PopClip() {
  // A pop without a matching push does nothing.
  if (!_clips.empty()) _clips.pop_back();
}

std::optional<Rect> UiPainter::currentClip() const {
  if (_clips.empty()) return std::nullopt;
  return _clips.back();
}

void UiPainter::Clear() {
  _vertices.clear();
  _batches.clear();
  // Clips left on the stack are dropped too, so they don't carry over into the next recording. The
  // screen size is kept.
  _clips.clear();
}

int UiPainter::AddDrawer(Drawer drawer, int order) {
  auto& drawers = Drawers();
  // Ids count upwards and are not handed out again after a removal, so an old id can't remove a
  // newer drawer.
  const int id = g_nextDrawerId++;
  // Stable: a new drawer goes after every drawer of the same order.
  const auto at = std::upper_bound(drawers.begin(), drawers.end(), order,
                                   [](int o, const DrawerEntry& e) { return o < e.order; });
  // The list stays sorted by order, which upper_bound relies on. Adding order 0 to orders 0, 0, 5
  // inserts at index 2.
  drawers.insert(at, {id, order, std::move(drawer)});
  return id;
}

void UiPainter::RemoveDrawer(int id) {
  auto& drawers = Drawers();
  // An id that is not in the list leaves it unchanged.
  drawers.erase(std::remove_if(drawers.begin(), drawers.end(),
                               [id](const DrawerEntry& e) { return e.id == id; }),
                drawers.end());
}

void UiPainter::RunDrawers(UiPainter& painter) {
  // A drawer may add or remove drawers while drawing: walk a snapshot of the ids, and skip one
  // that an earlier drawer removed.
  std::vector<int> ids;
  // Drawers added during this pass are not in the snapshot and first run in the next one.
  for (const auto& entry : Drawers()) ids.push_back(entry.id);
  for (const int id : ids) {
    const auto& drawers = Drawers();
    const auto found = std::find_if(drawers.begin(), drawers.end(),
                                    [id](const DrawerEntry& e) { return e.id == id; });
    if (found == drawers.end() || !found->drawer) continue;
    // Called through a copy, because the drawer may remove itself or add others, which would
    // destroy or move the stored function while it runs.
    const Drawer drawer = found->drawer;
    drawer(painter);
  }
}

}  // namespace engine
