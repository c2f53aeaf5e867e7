// The embedded font must render, at 8 pixels with monochrome glyphs, exactly
// the cells drawn in its glyph table, each glyph advancing a whole 8 pixels.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/embedded_files.h"
#include "resources/embedded_resources.h"

namespace {

using Cell = std::array<std::string, 8>;

// Reads the glyph table the font is made from, laying composites together.
std::map<uint32_t, Cell> ReadGlyphTable() {
  // A missing file yields no lines and an empty table, which the coverage test reports.
  std::ifstream in(RESOURCES_DIR "/font/glyphs.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::map<uint32_t, Cell> glyphs;
  // Composites are held back until every line is read, so one may name a shape or glyph defined
  // later in the file.
  std::map<std::string, std::pair<int, std::vector<std::string>>> shapes;
  std::vector<std::pair<uint32_t, std::vector<std::string>>> composites;
  // Only lines starting with '.' or '#' are shape rows; the first other line ends the shape and is
  // read as a header.
  auto isRow = [](const std::string& s) { return !s.empty() && (s[0] == '.' || s[0] == '#'); };
  for (size_t i = 0; i < lines.size();) {
    std::istringstream words(lines[i++]);
    std::string head;
    words >> head;
    if (head == "shape") {
      std::string name, at;
      words >> name >> at;
      std::vector<std::string> rows;
      while (i < lines.size() && isRow(lines[i])) rows.push_back(lines[i++]);
      // The word after the name loses its first character and the rest is the start row: a shape
      // at 1 with two rows lights cell rows 1 and 2.
      shapes[name] = {std::stoi(at.substr(1)), rows};
    } else if (head.rfind("U+", 0) == 0) {
      uint32_t code = std::stoul(head.substr(2), nullptr, 16);
      std::string character, equals;
      words >> character >> equals;
      // Only a third word of "=" makes a composite; otherwise the next eight lines are the glyph's
      // rows, taken without the isRow check.
      if (equals == "=") {
        std::vector<std::string> parts;
        for (std::string part; words >> part;) parts.push_back(part);
        composites.push_back({code, parts});
      } else {
        Cell cell;
        for (auto& row : cell) row = lines[i++];
        glyphs[code] = cell;
      }
    }
  }
  // Parts are ORed into a blank cell: '#' lights a pixel and '.' leaves it, so overlapping parts
  // never clear each other.
  for (const auto& [code, parts] : composites) {
    Cell cell;
    cell.fill("........");
    for (const auto& part : parts) {
      int at = 0;
      std::vector<std::string> rows;
      if (auto s = shapes.find(part); s != shapes.end()) {
        at = s->second.first;
        rows = s->second.second;
      } else {
        // A single ASCII character names a glyph drawn whole.
        const Cell& base = glyphs.at(static_cast<unsigned char>(part[0]));
        // A whole glyph starts at row 0; glyphs.at throws for a character that has no glyph.
        rows.assign(base.begin(), base.end());
      }
      for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < 8; ++c)
          if (rows[r][c] == '#') cell[at + r][c] = '#';
    }
    glyphs[code] = cell;
  }
  return glyphs;
}

class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterCorvinelResources();
    auto bytes = FindEmbeddedFile("C64_Pro-STYLE.otf");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    // FreeType reads the font from this buffer in place without copying it, so the bytes must
    // outlive face_.
    ASSERT_EQ(FT_New_Memory_Face(library_, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face_), 0);
    // Width 0 follows the height, giving an 8-pixel em; metrics are then 26.6 fixed point, 64
    // units a pixel.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 0, 8), 0);
  }
  void TearDown() override {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  // Renders one character into its 8 x 8 cell, the top row at the ascender.
  Cell Render(uint32_t code, FT_Int32 flags, long* advance) {
    Cell cell;
    cell.fill("........");
    // Index 0 means the charmap lacks the character; the code is streamed so the failure names it.
    FT_UInt index = FT_Get_Char_Index(face_, code);
    EXPECT_NE(index, 0u) << "U+" << std::hex << code;
    EXPECT_EQ(FT_Load_Glyph(face_, index, flags | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    FT_GlyphSlot slot = face_->glyph;
    *advance = slot->advance.x;
    const FT_Bitmap& bitmap = slot->bitmap;
    EXPECT_EQ(bitmap.pixel_mode, FT_PIXEL_MODE_MONO);
    int ascender = static_cast<int>(face_->size->metrics.ascender >> 6);
    for (unsigned r = 0; r < bitmap.rows; ++r) {
      for (unsigned c = 0; c < bitmap.width; ++c) {
        // Mono rows pack eight pixels a byte, leftmost in the top bit: column 10 is mask 0x20 of
        // byte 1.
        bool lit = bitmap.buffer[r * bitmap.pitch + c / 8] & (0x80 >> (c % 8));
        if (!lit) continue;
        // bitmap_top counts rows above the baseline, so with ascender 7 a bitmap_top of 7 puts
        // bitmap row 0 in cell row 0, and cell row 7 is the row below the baseline.
        int row = ascender - slot->bitmap_top + static_cast<int>(r);
        int column = slot->bitmap_left + static_cast<int>(c);
        if (row < 0 || row > 7 || column < 0 || column > 7) {
          ADD_FAILURE() << "U+" << std::hex << code << " lights a pixel outside its cell";
          continue;
        }
        cell[row][column] = '#';
      }
    }
    return cell;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST_F(FontTest, LineIsEightPixelsWithSevenAboveTheBaseline) {
  // Render counts rows down from this 7-pixel ascender; with the 1-pixel descender the line fills
  // the 8-row cell.
  EXPECT_EQ(face_->size->metrics.ascender, 7 * 64);
  EXPECT_EQ(face_->size->metrics.descender, -1 * 64);
}

// Hinted and unhinted loading must both give the drawn cells.
TEST_F(FontTest, EveryGlyphRendersItsCellWithAWholeAdvance) {
  const auto table = ReadGlyphTable();
  for (FT_Int32 flags : {FT_Int32{FT_LOAD_DEFAULT}, FT_Int32{FT_LOAD_NO_HINTING}}) {
    for (const auto& [code, expected] : table) {
      long advance = 0;
      Cell got = Render(code, flags, &advance);
      // Advances are 26.6 too, so 8 * 64 is exactly 8 pixels.
      EXPECT_EQ(advance, 8 * 64) << "U+" << std::hex << code;
      for (int r = 0; r < 8; ++r)
        EXPECT_EQ(got[r], expected[r]) << "U+" << std::hex << code << " row " << r;
    }
  }
}

TEST_F(FontTest, CoversPrintableAsciiAndTheLatin1Letters) {
  const auto table = ReadGlyphTable();
  std::vector<uint32_t> wanted;
  for (uint32_t c = 0x20; c <= 0x7E; ++c) wanted.push_back(c);
  for (uint32_t c = 0xC0; c <= 0xFF; ++c)
    if (c != 0xD7 && c != 0xF7) wanted.push_back(c);  // the two signs among them
  for (uint32_t c : wanted) {
    // Both the table and the font's charmap must hold each code; the render test only walks the
    // table.
    EXPECT_TRUE(table.contains(c)) << "U+" << std::hex << c;
    EXPECT_NE(FT_Get_Char_Index(face_, c), 0u) << "U+" << std::hex << c;
  }
}

// A few cells written out here, so a slip in laying composites together in
// the table reader cannot hide a matching slip in the font script.
TEST_F(FontTest, AccentedLettersKeepTheirAccentInsideTheCell) {
  struct Case {
    uint32_t code;
    Cell cell;
  };
  const Case cases[] = {
      {0xE9,  // é
       {"....##..", "...##...", "..####..", ".##..##.", ".######.", ".##.....", "..####..", "........"}},
      {0xC4,  // Ä
       {".##..##.", "........", "..####..", ".##..##.", ".######.", ".##..##.", ".##..##.", "........"}},
      {0xE7,  // ç
       {"........", "........", "..####..", ".##.....", ".##.....", ".##.....", "..####..", "...##..."}},
  };
  for (const auto& c : cases) {
    long advance = 0;
    EXPECT_EQ(Render(c.code, FT_LOAD_DEFAULT, &advance), c.cell) << "U+" << std::hex << c.code;
  }
}

TEST_F(FontTest, MissingCharacterHasNoGlyph) {
  EXPECT_EQ(FT_Get_Char_Index(face_, 0x263A), 0u);
}

}  // namespace
