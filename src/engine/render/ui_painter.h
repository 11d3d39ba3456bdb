#pragma once

// The UI drawing API: 2D drawing in screen pixels, on top of every 3D camera.
//
// How it is used. The UI layer registers a drawer with UiPainter::AddDrawer. Every rendered frame
// (step 6 of the frame, after all cameras have drawn and their screen effects have run) the
// renderer calls the drawers in ascending `order` (then in the order they were added) with a
// painter whose screenSize() is the drawable size in pixels, and the drawer records what it wants
// drawn: coloured and textured quads, arbitrary triangles (radial and horizontal fills are built
// from these), text, and nested clip rectangles. The renderer then draws the recording in one go,
// in the order it was recorded, alpha-blended, with no depth test. In headless runs no renderer
// exists and no drawer is called: the UI's logic runs in its components as usual.
//
// Coordinates are pixels with the origin at the top-left corner of the screen and y growing
// downwards. Colours are straight (not premultiplied) RGBA. A drawer may also be tested with no
// GL at all: make a UiPainter, SetScreenSize, call the drawer and read vertices() and batches().
//
// Textures for images come from Texture::FromRGBA (engine/render/texture.h); text uses Font
// (engine/render/font.h), DejaVu Sans when no font is given.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

// A rectangle in pixels: top-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  // The overlap of two rectangles (zero size when they don't overlap).
  Rect Intersect(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 24.0f;  // pixel height of the em square
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Left;
  TextVAlign verticalAlign = TextVAlign::Top;
  bool wrap = false;           // break lines at spaces to fit the box's width
  float lineSpacing = 1.0f;    // multiple of the font's line height
  std::shared_ptr<Font> font;  // nullptr: Font::Default()
};

struct UiVertex {
  vec2 position;  // pixels
  vec2 uv;
  Color color;
  friend bool operator==(const UiVertex&, const UiVertex&) = default;
};

class UiPainter {
 public:
  // A run of triangles sharing one texture and one clip rectangle.
  struct Batch {
    std::shared_ptr<Texture> texture;  // never null: untextured shapes use Texture::White()
    std::optional<Rect> clip;          // pixels; none: the whole screen
    size_t firstVertex = 0;
    size_t vertexCount = 0;
  };

  vec2 screenSize() const { return _screenSize; }
  void SetScreenSize(vec2 size) { _screenSize = size; }

  void FillRect(const Rect& rect, const Color& color);
  // Draws `texture` stretched over `rect`; `uv` picks the part of the texture (0..1, v down:
  // v = 0 is the top row of the image), `tint` multiplies it.
  void DrawImage(const Rect& rect, const std::shared_ptr<Texture>& texture,
                 const Rect& uv = {0, 0, 1, 1}, const Color& tint = {1, 1, 1, 1});
  // A quad with corners in the order top-left, top-right, bottom-right, bottom-left.
  void DrawQuad(const std::array<UiVertex, 4>& corners,
                const std::shared_ptr<Texture>& texture = nullptr);
  // A list of triangles, three vertices each (a radial fill is a fan of these).
  void DrawTriangles(const std::vector<UiVertex>& vertices,
                     const std::shared_ptr<Texture>& texture = nullptr);

  // Text laid out in `box`: aligned horizontally and vertically inside it, broken into lines at
  // '\n' and (with style.wrap) at spaces. Not clipped to the box; push a clip for that.
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
  // Width and height that DrawText would fill; maxWidth > 0 wraps (as style.wrap does).
  vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0) const;

  // Clip rectangles nest: each one pushed is intersected with the one in force.
  void PushClip(const Rect& rect);
  void PopClip();
  std::optional<Rect> currentClip() const;

  const std::vector<UiVertex>& vertices() const { return _vertices; }
  const std::vector<Batch>& batches() const { return _batches; }
  // Forgets the recording (the renderer does so after drawing it).
  void Clear();

  // Drawers, called every rendered frame. The returned id removes the drawer again; a drawer must
  // be removed before whatever it captures goes away (UI components add theirs when enabled and
  // remove them when disabled).
  using Drawer = std::function<void(UiPainter&)>;
  static int AddDrawer(Drawer drawer, int order = 0);
  static void RemoveDrawer(int id);
  // Calls every drawer in order (the renderer does this).
  static void RunDrawers(UiPainter& painter);

 private:
  void Append(const UiVertex* vertices, size_t count, const std::shared_ptr<Texture>& texture);

  vec2 _screenSize{0, 0};
  std::vector<UiVertex> _vertices;
  std::vector<Batch> _batches;
  std::vector<Rect> _clips;
};

}  // namespace engine
