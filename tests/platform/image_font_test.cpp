// The embedded C64 font rendered at 8 pixels: monochrome glyphs on the pixel
// grid, integer advances, and text width over UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/image_font.h"
#include "resources/embedded_resources.h"

namespace {

std::shared_ptr<ImageFont> C64Font() {
  RegisterCorvinelResources();
  return LoadImageFont("incbin::C64_Pro-STYLE.otf", 8, 0);
}

// The glyph's coverage as rows of '#' and '.', over the full 8 x 8 cell.
std::string Cell(const FontGlyph& glyph) {
  std::string rows;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int gx = x - glyph.left, gy = y - glyph.top;
      bool lit = false;
      if (glyph.image && gx >= 0 && gy >= 0 && gx < glyph.image->width && gy < glyph.image->height) {
        const uint8_t alpha = glyph.image->rgba[(static_cast<size_t>(gy) * glyph.image->width + gx) * 4 + 3];
        EXPECT_TRUE(alpha == 0 || alpha == 255);
        lit = alpha == 255;
      }
      rows += lit ? '#' : '.';
    }
    rows += '\n';
  }
  return rows;
}

TEST(ImageFontTest, GlyphsLandOnThePixelGrid) {
  auto font = C64Font();
  ASSERT_NE(font, nullptr);
  const FontGlyph& a = font->glyphs.at('A');
  EXPECT_EQ(a.advance, 8);
  EXPECT_FALSE(a.image->filtered);
  EXPECT_EQ(Cell(a),
            "...##...\n"
            "..####..\n"
            ".##..##.\n"
            ".######.\n"
            ".##..##.\n"
            ".##..##.\n"
            ".##..##.\n"
            "........\n");
  const FontGlyph& space = font->glyphs.at(' ');
  std::string blank;
  for (int row = 0; row < 8; ++row) blank += "........\n";
  EXPECT_EQ(Cell(space), blank);
  EXPECT_EQ(space.advance, 8);
}

TEST(ImageFontTest, TextWidthSumsAdvancesAndSkipsMissingCharacters) {
  auto font = C64Font();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(TextWidthIn(*font, "-=> PLEASE LOAD A GAME <=-"), 208);
  EXPECT_EQ(TextWidthIn(*font, "CORVINEL READY"), 112);
  EXPECT_EQ(TextWidthIn(*font, ""), 0);
  EXPECT_EQ(TextWidthIn(*font, "A\xe4\xb8\x80" "A"), 16);  // a CJK character the font lacks
  EXPECT_EQ(TextWidthIn(*font, "A\xff" "A"), 24);          // a stray byte reads as Latin-1
}

TEST(ImageFontTest, UnreadableFontsGiveNoFont) {
  EXPECT_EQ(LoadImageFont("incbin::no-such-font.otf", 8, 0), nullptr);
  EXPECT_EQ(LoadImageFont("/nonexistent/font.otf", 8, 0), nullptr);
}

}  // namespace
