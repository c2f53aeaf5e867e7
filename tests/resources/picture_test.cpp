// The embedded pictures: registered under the loader's names, 8-bit RGBA PNGs
// of the sizes its layout expects, and shaped so the layout works over them.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded_files.h"
#include "resources/embedded_resources.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

Picture Decode(std::span<const uint8_t> bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) << image.message;
  return picture;
}

Picture Embedded(const std::string& name) {
  auto bytes = FindEmbeddedFile(name);
  if (!bytes) {
    ADD_FAILURE() << name << " is not registered";
    return {};
  }
  return Decode(*bytes);
}

class PictureTest : public testing::Test {
 protected:
  void SetUp() override { RegisterCorvinelResources(); }
};

TEST_F(PictureTest, EachIsAnEightBitRgbaPngOfItsSize) {
  struct Case {
    const char* name;
    uint32_t width, height;
  };
  const Case cases[] = {
      {"Competition Pro.png", 200, 200}, {"Quickshot.png", 200, 200}, {"Floppy3.png", 200, 200},
      {"Floppy5.png", 200, 200},         {"c64bg.png", 960, 600},     {"c64_1.png", 960, 600},
      {"c64_2.png", 960, 600},           {"amiga500.png", 960, 600},  {"rasterbar.png", 960, 32},
      {"icon.png", 64, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = FindEmbeddedFile(c.name);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GT(bytes->size(), 33u);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes->begin()));
    const uint8_t* header = bytes->data() + 8;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 4), 4), "IHDR");
    EXPECT_EQ(BigEndian32(header + 8), c.width);
    EXPECT_EQ(BigEndian32(header + 12), c.height);
    EXPECT_EQ(header[16], 8);  // bits per channel
    EXPECT_EQ(header[17], 6);  // colour type: RGB with alpha
    Picture picture = Decode(*bytes);
    EXPECT_EQ(picture.width, static_cast<int>(c.width));
  }
}

// The tint shows only on the machine: around it and across the prompt's band
// (rows 534 to 565) the computer pictures are see-through.
TEST_F(PictureTest, ComputersLeaveTheirSurroundingsAndThePromptBandClear) {
  for (const char* name : {"c64_1.png", "c64_2.png", "amiga500.png"}) {
    SCOPED_TRACE(name);
    Picture p = Embedded(name);
    ASSERT_EQ(p.height, 600);
    for (int y = 534; y <= 565; ++y)
      for (int x = 0; x < p.width; ++x) ASSERT_EQ(p.At(x, y)[3], 0) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {959, 0}, {0, 599}, {959, 599}}) EXPECT_EQ(p.At(x, y)[3], 0);
    EXPECT_EQ(p.At(480, 340)[3], 255) << "the machine stands in the middle";
  }
}

// The loader blinks its cursor block at (0, 141), 24 x 24: that cell must be
// empty screen right under "READY.", whose first letter fills the cell above.
TEST_F(PictureTest, StartUpScreenLeavesTheCursorCellUnderReady) {
  Picture p = Embedded("c64bg.png");
  ASSERT_EQ(p.width, 960);
  const uint8_t screen[] = {72, 58, 170, 255};
  const uint8_t text[] = {134, 122, 222, 255};
  for (int y = 141; y < 165; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_TRUE(std::equal(screen, screen + 4, p.At(x, y))) << x << "," << y;
  int lit = 0;
  for (int y = 117; y < 141; ++y)
    for (int x = 0; x < 24; ++x) lit += std::equal(text, text + 4, p.At(x, y));
  EXPECT_GT(lit, 100);
  // The cell's bottom row is the letter's empty eighth row, so the cursor does not touch it.
  for (int x = 0; x < 24; ++x) EXPECT_TRUE(std::equal(screen, screen + 4, p.At(x, 140)));
}

TEST_F(PictureTest, RasterBarIsBrightestInTheMiddleAndFadesToBothEdges) {
  Picture p = Embedded("rasterbar.png");
  ASSERT_EQ(p.height, 32);
  for (int y = 0; y < 32; ++y) {
    const uint8_t* px = p.At(0, y);
    EXPECT_TRUE(px[0] == px[1] && px[1] == px[2]) << "grey, row " << y;
    EXPECT_EQ(px[0], p.At(959, y)[0]) << "the same across the width, row " << y;
    EXPECT_EQ(px[0], p.At(0, 31 - y)[0]) << "symmetric, row " << y;
    if (y > 0 && y < 16) {
      EXPECT_GE(px[0], p.At(0, y - 1)[0]) << "row " << y;
    }
  }
  EXPECT_EQ(p.At(0, 15)[0], 255);
  EXPECT_LT(p.At(0, 0)[0], 40);
}

// Each program registers its own icon as "icon.png"; the two are different.
TEST(IconTest, EachProgramRegistersItsOwnIcon) {
  RegisterCratewrightResources();
  auto packer = FindEmbeddedFile("icon.png");
  RegisterCorvinelResources();
  auto loader = FindEmbeddedFile("icon.png");
  ASSERT_TRUE(packer && loader);
  EXPECT_FALSE(std::equal(packer->begin(), packer->end(), loader->begin(), loader->end()));
  for (auto bytes : {*packer, *loader}) {
    Picture icon = Decode(bytes);
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
  }
}

}  // namespace
