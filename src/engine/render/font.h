#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A TrueType font rasterised with FreeType into glyph atlases, one per pixel size asked for
// (sizes are rounded to whole pixels). Works without a GL context: the atlas is a Texture whose
// GPU copy is made when something draws with it. Text is UTF-8.
//
// Coordinates are pixels with y growing downwards and the pen starting on the baseline, the
// convention of the UI; the 3D text flips y itself.
class Font {
 public:
  struct Metrics {
    float ascent = 0;      // baseline to the top of the tallest glyphs (positive)
    float descent = 0;     // baseline to the bottom of descenders (positive)
    float lineHeight = 0;  // baseline to baseline
  };
  // One glyph's quad: pixel corners relative to the layout origin and its atlas UVs.
  struct GlyphQuad {
    vec2 min, max;
    vec2 uvMin, uvMax;
  };

  // Loads a font file; logs an error and returns nullptr when it can't be read.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  // DejaVu Sans (regular and bold) from the system's fonts; nullptr (with a logged error) when
  // the font package is missing.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  Metrics GetMetrics(float pixelSize);
  // Advance width of one line (no line breaks) in pixels.
  float MeasureLine(std::string_view line, float pixelSize);
  // Appends the quads of one line whose pen starts at `origin` (on the baseline); returns its
  // advance width. Characters the font lacks draw as its missing-glyph box.
  float LayoutLine(std::string_view line, float pixelSize, vec2 origin,
                   std::vector<GlyphQuad>& out);
  // Splits `text` into lines at '\n' and, when maxWidth > 0, at spaces so that no line is wider
  // than maxWidth (a single word wider than that gets a line of its own).
  std::vector<std::string> BreakLines(std::string_view text, float pixelSize, float maxWidth);

  // The atlas holding the glyphs of this pixel size laid out so far. It grows as glyphs arrive:
  // a larger one replaces it, and the coordinates of quads laid out before belong to the atlas
  // that was current then (measuring a text first, as BreakLines and MeasureLine do, adds its
  // glyphs, so a layout that follows uses the atlas returned after the measuring).
  const std::shared_ptr<Texture>& Atlas(float pixelSize);

 private:
  struct Glyph {
    vec2 offset;  // top-left corner relative to the pen, y down
    vec2 size;
    vec2 uvMin, uvMax;
    float advance = 0;
  };
  struct SizeCache;
  explicit Font(void* face);
  SizeCache& Cache(float pixelSize);
  // Doubles the atlas of `cache` (keeping its glyphs); false when it is at its largest.
  static bool GrowAtlas(SizeCache& cache);
  const Glyph& GetGlyph(SizeCache& cache, char32_t code);

  void* _face;  // FT_Face
  std::map<int, std::unique_ptr<SizeCache>> _sizes;
};

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes yield U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace engine
