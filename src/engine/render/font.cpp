/*
 * Draws glyphs with FreeType into one atlas texture per rounded pixel size and lays lines of text
 * out as quads on it. Measuring and layout both fetch the size's cache, decode UTF-8 and ask
 * GetGlyph, which rasterises and packs a glyph on first use and grows the atlas when it runs out
 * of room. Growing replaces the texture and rescales the stored coordinates, so quads belong to
 * the atlas of the moment they were made. Measuring a line first brings in its glyphs, and laying
 * it out then leaves the atlas unchanged.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

namespace {

// Empty pixels between glyphs and along the atlas edge, so that filtering at a quad's border does
// not pick up a neighbour.
constexpr int kPadding = 1;

// Started on first use and never shut down, so fonts held in statics can still release their faces
// at exit. A failed start is remembered too: it is logged once and gives nullptr from then on.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      Log::Error("FreeType does not start; text will not be drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

// The size a glyph set is rasterised at for text of `pixelSize`: exact up to 32 px, where
// hinting shows, and in steps of 4 then 8 above, where scaling the quads a little does not.
// This bounds the number of atlases a UI whose text scales (a pop-in, a resized window) makes.
int RoundSize(float pixelSize) {
  const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
  if (px <= 32) return px;
  // Adding half a step before the integer division rounds to the nearest step: 45 gives 47 / 4 * 4
  // = 44, and 50 gives 52.
  if (px <= 96) return (px + 2) / 4 * 4;
  return (px + 4) / 8 * 8;
}

// An atlas starts small and doubles (height, then width) as glyphs arrive: a screen's text at
// one size usually fits in the first, a quarter of a megabyte with its GPU copy alike.
constexpr int kFirstAtlasSide = 256;
constexpr int kLargestAtlasSide = 2048;

// Transparent white pixels: glyphs are white with their coverage in alpha.
std::vector<uint8_t> ClearAtlasPixels(int width, int height) {
  std::vector<uint8_t> clear(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  // Were empty pixels black, filtering would mix dark colour into the glyphs' edges.
  for (size_t i = 0; i < clear.size(); i += 4) clear[i] = clear[i + 1] = clear[i + 2] = 255;
  return clear;
}

}  // namespace

// One rasterised size and its packing state. Glyphs fill rows from left to right: the pen is the
// top-left corner of the next free place, and `rowHeight` is the tallest glyph in the current row.
// Glyph measures are in pixels of this size, so callers scale them to the size they asked for.
struct Font::SizeCache {
  int pixels = 0;
  Metrics metrics;
  std::shared_ptr<Texture> atlas;
  std::map<char32_t, Glyph> glyphs;
  int atlasWidth = kFirstAtlasSide;
  int atlasHeight = kFirstAtlasSide;
  int penX = kPadding;
  int penY = kPadding;
  int rowHeight = 0;
};

// Needs i inside the text and moves it on by at least one byte, so loops over a line end.
// Malformed input gives U+FFFD, and a byte that breaks a sequence is left to be decoded by itself.
// The bytes E2 82 AC build up 0x2, 0x82 and then 0x20AC.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  char32_t code = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    code = c & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (byte(i++) & 0x3F);
  }
  return code;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  FT_Library library = Library();
  if (library == nullptr) return nullptr;
  const std::string name = file.string();
  // Opening the file first lets the log tell an unreadable file from one that is not a font.
  if (!std::ifstream(file, std::ios::binary)) {
    Log::Error("Cannot read the font \"" + name + "\"");
    return nullptr;
  }
  // FreeType maps the file and reads what the glyphs asked for need: the whole file is never
  // copied into memory.
  FT_Face face = nullptr;
  if (FT_New_Face(library, name.c_str(), 0, &face) != 0) {
    Log::Error("\"" + name + "\" is not a font FreeType can read");
    return nullptr;
  }
  return std::shared_ptr<Font>(new Font(face));
}

// Loaded once; a failure is kept as well, so callers may get nullptr every time.
std::shared_ptr<Font> Font::Default() {
  static const std::shared_ptr<Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
  static const std::shared_ptr<Font> font = [] {
    auto bold = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return bold ? bold : Default();
  }();
  return font;
}

Font::Font(void* face) : _face(face) {}

Font::~Font() {
  FT_Done_Face(static_cast<FT_Face>(_face));
}

Font::SizeCache& Font::Cache(float pixelSize) {
  const int pixels = RoundSize(pixelSize);
  auto& slot = _sizes[pixels];
  if (!slot) {
    slot = std::make_unique<SizeCache>();
    slot->pixels = pixels;
    auto face = static_cast<FT_Face>(_face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    // FreeType gives these in 64ths of a pixel, for the size just set. The descender is negative
    // below the baseline, so its sign is flipped to make `descent` a positive distance.
    slot->metrics.ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    slot->metrics.descent = -static_cast<float>(face->size->metrics.descender) / 64.0f;
    slot->metrics.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    slot->atlas = Texture::FromRGBA(slot->atlasWidth, slot->atlasHeight,
                                    ClearAtlasPixels(slot->atlasWidth, slot->atlasHeight).data());
  }
  return *slot;
}

// Doubles the height of a square atlas and the width of a tall one: 256x256, 256x512, 512x512 and
// so on. At the limit it returns false and changes nothing. Glyphs keep their pixel positions, so
// the pen stays valid.
bool Font::GrowAtlas(SizeCache& cache) {
  const int width = cache.atlasHeight > cache.atlasWidth ? cache.atlasWidth * 2 : cache.atlasWidth;
  const int height =
      cache.atlasHeight > cache.atlasWidth ? cache.atlasHeight : cache.atlasHeight * 2;
  if (width > kLargestAtlasSide || height > kLargestAtlasSide) return false;
  std::vector<uint8_t> pixels = ClearAtlasPixels(width, height);
  const std::vector<uint8_t>& old = cache.atlas->pixels();
  const size_t oldRow = static_cast<size_t>(cache.atlasWidth) * 4;
  for (int y = 0; y < cache.atlasHeight; ++y) {
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * oldRow), oldRow,
                pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * width * 4));
  }
  // A new texture rather than a resized one: text recorded or built before keeps drawing from
  // the old atlas with its old coordinates for as long as it holds it.
  cache.atlas = Texture::FromRGBA(width, height, pixels.data());
  // Same pixels, larger texture: going from 256 to 512 high turns a v of 0.5 into 0.25.
  const vec2 shrink{static_cast<float>(cache.atlasWidth) / static_cast<float>(width),
                    static_cast<float>(cache.atlasHeight) / static_cast<float>(height)};
  for (auto& [code, glyph] : cache.glyphs) {
    glyph.uvMin *= shrink;
    glyph.uvMax *= shrink;
  }
  cache.atlasWidth = width;
  cache.atlasHeight = height;
  return true;
}

const Font::Glyph& Font::GetGlyph(SizeCache& cache, char32_t code) {
  auto found = cache.glyphs.find(code);
  if (found != cache.glyphs.end()) return found->second;

  auto face = static_cast<FT_Face>(_face);
  // All sizes share the one face, so another cache may have set a different size since.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(cache.pixels));
  Glyph glyph;
  if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
    // A failure is stored like any glyph, so it is not tried again at each use.
    return cache.glyphs[code] = glyph;
  }
  const FT_GlyphSlot slot = face->glyph;
  const int w = static_cast<int>(slot->bitmap.width);
  const int h = static_cast<int>(slot->bitmap.rows);
  glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
  // `bitmap_top` counts up from the baseline while layout's y runs down: a top of 12 becomes an
  // offset of -12.
  glyph.offset = {static_cast<float>(slot->bitmap_left), -static_cast<float>(slot->bitmap_top)};
  glyph.size = {static_cast<float>(w), static_cast<float>(h)};
  if (w > 0 && h > 0) {
    bool placed = false;
    while (!placed) {
      // Only a row that already holds a glyph is ended; one too wide for an empty row falls
      // through to growing. With the pen at 250, a glyph 10 wide needs 261 pixels: a 256x512 atlas
      // widens and the row goes on, a 256x256 one starts a new row.
      if (cache.penX + w + kPadding > cache.atlasWidth && cache.penX > kPadding) {
        // A wider atlas continues the row; at the largest width the row ends here.
        if (cache.atlasWidth < cache.atlasHeight && GrowAtlas(cache)) continue;
        cache.penX = kPadding;
        cache.penY += cache.rowHeight + kPadding;
        cache.rowHeight = 0;
      }
      placed = cache.penX + w + kPadding <= cache.atlasWidth &&
               cache.penY + h + kPadding <= cache.atlasHeight;
      if (!placed && !GrowAtlas(cache)) {
        // The atlas is full (thousands of distinct glyphs at one size): the glyph keeps its
        // advance but draws nothing.
        Log::Warning("Font atlas full at " + std::to_string(cache.pixels) + " px");
        return cache.glyphs[code] = glyph;
      }
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Only alpha is written. Rows are stepped by `pitch`, which can be larger than the glyph's
        // width.
        rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
            slot->bitmap.buffer[y * slot->bitmap.pitch + x];
      }
    }
    cache.atlas->UpdateRegion(cache.penX, cache.penY, w, h, rgba.data());
    const vec2 inv{1.0f / static_cast<float>(cache.atlasWidth),
                   1.0f / static_cast<float>(cache.atlasHeight)};
    glyph.uvMin = vec2(static_cast<float>(cache.penX), static_cast<float>(cache.penY)) * inv;
    glyph.uvMax =
        vec2(static_cast<float>(cache.penX + w), static_cast<float>(cache.penY + h)) * inv;
    cache.penX += w + kPadding;
    cache.rowHeight = std::max(cache.rowHeight, h);
  }
  return cache.glyphs[code] = glyph;
}

Font::Metrics Font::GetMetrics(float pixelSize) {
  return Cache(pixelSize).metrics;
}

const std::shared_ptr<Texture>& Font::Atlas(float pixelSize) {
  return Cache(pixelSize).atlas;
}

float Font::MeasureLine(std::string_view line, float pixelSize) {
  SizeCache& cache = Cache(pixelSize);
  // Makes up for the rounded raster size: text of 50 px uses the 52 px glyphs at 50/52.
  const float scale = pixelSize / static_cast<float>(cache.pixels);
  float width = 0;
  for (size_t i = 0; i < line.size();) width += GetGlyph(cache, DecodeUtf8(line, i)).advance;
  return width * scale;
}

// `origin` is the line's start on the baseline. Quads are appended to `out`, and the width
// returned equals MeasureLine's. The pen stays in raster pixels, like the glyph offsets, until
// both are scaled together.
float Font::LayoutLine(std::string_view line, float pixelSize, vec2 origin,
                       std::vector<GlyphQuad>& out) {
  SizeCache& cache = Cache(pixelSize);
  const float scale = pixelSize / static_cast<float>(cache.pixels);
  float pen = 0;
  for (size_t i = 0; i < line.size();) {
    const Glyph& g = GetGlyph(cache, DecodeUtf8(line, i));
    // A space has no bitmap: it moves the pen but makes no quad.
    if (g.size.x > 0 && g.size.y > 0) {
      const vec2 min = origin + (vec2(pen, 0.0f) + g.offset) * scale;
      out.push_back({min, min + g.size * scale, g.uvMin, g.uvMax});
    }
    pen += g.advance;
  }
  return pen * scale;
}

// Splits at each newline, then wraps paragraphs that are too wide by adding words while they fit.
// Empty text gives one empty line, a final newline adds another, and a `maxWidth` of 0 or less
// turns wrapping off.
std::vector<std::string> Font::BreakLines(std::string_view text, float pixelSize, float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (maxWidth <= 0 || MeasureLine(paragraph, pixelSize) <= maxWidth) {
      lines.emplace_back(paragraph);
    } else {
      std::string current;
      size_t w = 0;
      while (w <= paragraph.size()) {
        size_t next = paragraph.find(' ', w);
        if (next == std::string_view::npos) next = paragraph.size();
        const std::string_view word = paragraph.substr(w, next - w);
        std::string candidate =
            current.empty() ? std::string(word) : current + " " + std::string(word);
        // A word too wide by itself still gets its line, unbroken. With room for five equal
        // letters, "aa bb cc" becomes "aa bb" and "cc", and the space at the break is dropped.
        if (!current.empty() && MeasureLine(candidate, pixelSize) > maxWidth) {
          lines.push_back(std::move(current));
          current = std::string(word);
        } else {
          current = std::move(candidate);
        }
        w = next + 1;
      }
      lines.push_back(std::move(current));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
