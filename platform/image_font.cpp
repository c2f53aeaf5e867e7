/*
 * Renders every character that an OpenType font maps into a white picture, whose alpha is
 * FreeType's coverage, and keeps it in an ImageFont keyed by code point. GlyphsOf decodes UTF-8
 * text and looks up each character in that map, and TextWidthIn adds up the advances of what it
 * finds. The FreeType library, the face and the font's bytes live only while LoadImageFont runs.
 */
#include "platform/image_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/stream_read.h"

namespace {

// Decodes UTF-8; a byte that starts no valid sequence stands for itself, so
// stray Latin-1 text still shows.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the number of continuation bytes. In "é" (C3 A9) the lead C3 gives 1,
    // its payload is C3 & 0x1F = 3, and (3 << 6) | 0x29 gives U+00E9. Leads 0xC0, 0xC1, 0xF5 and
    // above, and stray continuation bytes all get 0, so they stand for themselves.
    const size_t extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2
                         : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
    char32_t c = extra ? lead & (0x3F >> extra) : lead;
    size_t k = 1;
    // A byte that is not a continuation, or the end of the text, stops the loop early. Only the
    // lead byte is then kept, and the bytes after it are decoded afresh.
    for (; k <= extra && i + k < text.size(); ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) break;
      c = (c << 6) | (cont & 0x3F);
    }
    if (k == extra + 1) {
      out.push_back(c);
      i += k;
    } else {
      out.push_back(lead);
      ++i;
    }
  }
  return out;
}

std::shared_ptr<Image> GlyphPicture(const FT_Bitmap& bitmap) {
  if (bitmap.width == 0 || bitmap.rows == 0) return nullptr;
  auto image = std::make_shared<Image>();
  image->width = static_cast<int>(bitmap.width);
  image->height = static_cast<int>(bitmap.rows);
  // Every pixel starts as opaque white, and only alpha is overwritten below.
  image->rgba.assign(static_cast<size_t>(image->width) * image->height * 4, 255);
  for (int y = 0; y < image->height; ++y) {
    // The ptrdiff_t product keeps a negative pitch signed.
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < image->width; ++x) {
      // Mono bitmaps pack eight pixels a byte, the highest bit first, so x = 10 reads bit 5 of
      // row[1].
      uint8_t coverage = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                             ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                             : row[x];
      image->rgba[(static_cast<size_t>(y) * image->width + x) * 4 + 3] = coverage;
    }
  }
  return image;
}

}  // namespace

std::shared_ptr<ImageFont> LoadImageFont(std::string_view url, int pixelSize, int style) {
  auto bytes = ReadWholeUrl(url);
  if (!bytes) return nullptr;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return nullptr;
  FT_Face face;
  // The face reads from the buffer that bytes owns, so bytes must outlive it; it does, because the
  // face is done before the return.
  if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
    FT_Done_FreeType(library);
    return nullptr;
  }
  // FreeType metrics are 26.6 fixed point, so an ascender of 768 becomes 12 pixels.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const FT_Int32 loadFlags = style == 0 ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO : FT_LOAD_RENDER;
  auto font = std::make_shared<ImageFont>();
  FT_UInt index;
  // An index of 0 marks the end of the character map, and it also comes at once for an empty map.
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
       code = FT_Get_Next_Char(face, code, &index)) {
    // A glyph that fails to load is left out, so GlyphsOf skips its character.
    if (FT_Load_Glyph(face, index, loadFlags)) continue;
    const FT_GlyphSlot slot = face->glyph;
    FontGlyph glyph;
    glyph.image = GlyphPicture(slot->bitmap);
    if (glyph.image) glyph.image->filtered = style != 0;
    glyph.left = slot->bitmap_left;
    // bitmap_top counts up from the baseline, so with an ascender of 12 and a bitmap_top of 9 the
    // glyph starts 3 pixels below the line top.
    glyph.top = ascender - slot->bitmap_top;
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    font->glyphs.emplace(static_cast<char32_t>(code), std::move(glyph));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return font;
}

std::vector<const FontGlyph*> GlyphsOf(const ImageFont& font, std::string_view text) {
  std::vector<const FontGlyph*> glyphs;
  for (char32_t c : DecodeUtf8(text)) {
    auto it = font.glyphs.find(c);
    if (it != font.glyphs.end()) glyphs.push_back(&it->second);
  }
  return glyphs;
}

int TextWidthIn(const ImageFont& font, std::string_view text) {
  int width = 0;
  // Blank glyphs with no picture still add their advance.
  for (const FontGlyph* glyph : GlyphsOf(font, text)) width += glyph->advance;
  return width;
}
