#pragma once
// A bitmap font rendered once from an OpenType font: one white glyph picture
// per character, placed by FreeType's bitmap offsets, with integer advances.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/image.h"

struct FontGlyph {
  std::shared_ptr<Image> image;  // null for a blank glyph such as the space
  int left = 0;                  // pen to the glyph's left edge
  int top = 0;                   // line top to the glyph's top edge
  int advance = 0;
};

struct ImageFont {
  std::map<char32_t, FontGlyph> glyphs;
};

// style 0 renders monochrome glyphs that stay sharp; anything else smooths.
// "incbin::NAME" or a path; null when the font cannot be read.
std::shared_ptr<ImageFont> LoadImageFont(std::string_view url, int pixelSize, int style);

// The glyphs of a UTF-8 text in order; characters the font lacks are left
// out, so they draw nothing and take no room.
std::vector<const FontGlyph*> GlyphsOf(const ImageFont& font, std::string_view text);
int TextWidthIn(const ImageFont& font, std::string_view text);
