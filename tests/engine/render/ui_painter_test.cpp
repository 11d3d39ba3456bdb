#include "engine/render/ui_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Rect;
using engine::UiPainter;

// Consecutive shapes with one texture and one clip share a batch; a new texture or clip starts
// another, and clips nest by intersection.
TEST(UiPainterTest, BatchesByTextureAndClip) {
  UiPainter painter;
  painter.SetScreenSize({800, 600});
  const uint8_t red[4] = {255, 0, 0, 255};
  auto texture = engine::Texture::FromRGBA(1, 1, red);

  painter.FillRect({10, 10, 100, 50}, {1, 0, 0, 1});
  painter.FillRect({10, 70, 100, 50}, {0, 1, 0, 1});
  painter.DrawImage({0, 0, 32, 32}, texture, {0, 0, 0.5f, 0.5f});
  painter.PushClip({0, 0, 400, 300});
  painter.PushClip({200, 100, 400, 400});
  painter.FillRect({0, 0, 800, 600}, {1, 1, 1, 1});
  painter.PopClip();
  painter.PopClip();

  ASSERT_EQ(painter.batches().size(), 3u);
  EXPECT_EQ(painter.batches()[0].vertexCount, 12u);
  EXPECT_EQ(painter.batches()[1].texture, texture);
  EXPECT_EQ(painter.vertices()[14].uv, engine::vec2(0.5f, 0.5f));  // bottom-right of the image
  ASSERT_TRUE(painter.batches()[2].clip.has_value());
  EXPECT_EQ(*painter.batches()[2].clip, (Rect{200, 100, 200, 200}));
  EXPECT_FALSE(painter.currentClip().has_value());
}

// Text is measured and drawn with the real font: wider text for more letters, centred text sits
// in the middle of its box, and wrapping breaks at spaces within the width.
TEST(UiPainterTest, TextIsLaidOutWithTheFont) {
  UiPainter painter;
  engine::TextStyle style;
  style.size = 20;
  const engine::vec2 one = painter.MeasureText("Fuel", style);
  const engine::vec2 two = painter.MeasureText("Fuel Fuel", style);
  EXPECT_GT(one.x, 20.0f);
  EXPECT_GT(two.x, 2.0f * one.x);
  EXPECT_NEAR(one.y, 20.0f * 1.2f, 6.0f);

  style.align = engine::TextAlign::Center;
  style.verticalAlign = engine::TextVAlign::Middle;
  painter.DrawText("Fuel", {100, 100, 200, 100}, style);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& v : painter.vertices()) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  EXPECT_EQ(painter.vertices().size(), 4u * 6u);
  EXPECT_NEAR((minX + maxX) * 0.5f, 200.0f, 3.0f);
  EXPECT_NEAR((minY + maxY) * 0.5f, 150.0f, 4.0f);

  const engine::vec2 wrapped = painter.MeasureText("one two three four five six", style, 80.0f);
  EXPECT_LE(wrapped.x, 80.0f);
  EXPECT_GT(wrapped.y, 3.0f * one.y);
}

// The glyph atlas starts small and grows as glyphs arrive; a glyph drawn before the growth and
// the same glyph drawn after it show the same pixels, each from the atlas it was recorded with.
TEST(UiPainterTest, GlyphAtlasGrowsAndKeepsItsGlyphs) {
  auto font = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  engine::TextStyle style;
  style.size = 40;
  style.font = font;
  // The coverage of one glyph quad's part of its atlas.
  auto inkOf = [](const UiPainter& painter) {
    const auto& texture = *painter.batches().at(0).texture;
    const engine::vec2 from = painter.vertices().at(0).uv, to = painter.vertices().at(2).uv;
    long ink = 0;
    for (int y = static_cast<int>(from.y * texture.height());
         y < static_cast<int>(to.y * texture.height()); ++y) {
      for (int x = static_cast<int>(from.x * texture.width());
           x < static_cast<int>(to.x * texture.width()); ++x) {
        ink += texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4 + 3];
      }
    }
    return ink;
  };
  UiPainter before;
  before.DrawText("A", {0, 0, 200, 100}, style);
  const auto firstAtlas = before.batches().at(0).texture;
  EXPECT_LE(firstAtlas->width() * firstAtlas->height(), 256 * 256);
  const long ink = inkOf(before);
  EXPECT_GT(ink, 255 * 100);

  std::string many;  // Latin, Greek and Cyrillic letters: more than the first atlas holds
  for (char32_t code : {0x41, 0x61, 0xC0, 0x391, 0x3B1, 0x410, 0x430}) {
    for (char32_t c = code; c < code + 26; ++c) {
      if (c < 0x80) {
        many += static_cast<char>(c);
      } else if (c < 0x800) {
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }
  UiPainter filler;
  filler.DrawText(many, {0, 0, 10000, 100}, style);
  UiPainter after;
  after.DrawText("A", {0, 0, 200, 100}, style);
  const auto& grown = after.batches().at(0).texture;
  EXPECT_NE(grown, firstAtlas);
  EXPECT_GT(grown->width() * grown->height(), firstAtlas->width() * firstAtlas->height());
  EXPECT_EQ(inkOf(after), ink);
  EXPECT_EQ(inkOf(before), ink);  // the first recording still draws from its own atlas
}

// Drawers run in ascending order, may remove later drawers while running, and stop after removal.
TEST(UiPainterTest, DrawersRunInOrder) {
  std::vector<int> calls;
  int late = 0;
  const int b = UiPainter::AddDrawer([&](UiPainter&) { calls.push_back(2); }, 10);
  const int a = UiPainter::AddDrawer(
      [&](UiPainter&) {
        calls.push_back(1);
        UiPainter::RemoveDrawer(late);
      },
      -5);
  late = UiPainter::AddDrawer([&](UiPainter&) { calls.push_back(3); }, 20);
  UiPainter painter;
  UiPainter::RunDrawers(painter);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  UiPainter::RemoveDrawer(a);
  UiPainter::RemoveDrawer(b);
  calls.clear();
  UiPainter::RunDrawers(painter);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
