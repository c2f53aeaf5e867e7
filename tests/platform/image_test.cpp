// PNG decoding into RGBA with the masked and filtered flags.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/embedded_files.h"
#include "platform/image.h"

namespace {

// A 2 x 1 PNG: a black pixel, then a red one; with alpha, the red one is half
// transparent.
std::vector<uint8_t> TwoPixelPng(bool withAlpha) {
  // The simplified libpng write API needs a zeroed png_image with its version set.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const std::vector<uint8_t> pixels =
      withAlpha ? std::vector<uint8_t>{0, 0, 0, 255, 255, 0, 0, 128} : std::vector<uint8_t>{0, 0, 0, 255, 0, 0};
  png_alloc_size_t size = 0;
  // Called with a null buffer, this only reports the size needed. The second call writes the PNG,
  // and resize trims to the size actually written.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
  png.resize(size);
  return png;
}

// A black 1-bit grey PNG: one of 16384 x 16384 packs into 32 KB, yet
// decodes to a gigabyte of RGBA.
std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out;
  // Written row by row through a callback that appends to out. A 1-bit grey row takes (width + 7)
  // / 8 zero bytes, so even 16384 x 16384 stays small.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  std::vector<uint8_t> row((width + 7) / 8, 0);
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// 4096 on a side decodes and 4097 does not, whichever the side. Loading from a file must agree
// with loading from memory for each size.
TEST(ImageTest, PicturesBeyondTheSizeBoundAreNoPictures) {
  struct Case {
    uint32_t width, height;
    bool decoded;
  };
  const Case cases[] = {
      {4096, 2, true}, {2, 4096, true},    {4097, 1, false},
      {1, 4097, false}, {16384, 16384, false},  // the bomb
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::vector<uint8_t> png = BlackPng(c.width, c.height);
    auto image = LoadImageFromMemory(png, 0);
    EXPECT_EQ(image != nullptr, c.decoded) << png.size() << " bytes";
    if (image) {
      // Four bytes per pixel: 4096 x 2 gives 32768 bytes.
      EXPECT_EQ(image->rgba.size(), size_t{4} * c.width * c.height);
    }
    // The packer attaches its cover by path.
    const std::string path = ::testing::TempDir() + "black.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    EXPECT_EQ(LoadImage(path, kImageMasked | kImageFiltered) != nullptr, c.decoded);
    std::remove(path.c_str());
  }
}

TEST(ImageTest, FlagsDecideMaskingAndFiltering) {
  struct Case {
    bool withAlpha;
    int flags;
    std::vector<uint8_t> rgba;
    bool filtered;
  };
  // With no alpha channel, kImageMasked clears the black pixel's alpha, and kImageDefault masks
  // and filters. With an alpha channel the PNG's own alpha is kept: the red pixel stays at 128 and
  // the black one stays opaque.
  const Case cases[] = {
      {false, 0, {0, 0, 0, 255, 255, 0, 0, 255}, false},
      {false, kImageMasked, {0, 0, 0, 0, 255, 0, 0, 255}, false},
      {false, kImageDefault, {0, 0, 0, 0, 255, 0, 0, 255}, true},
      {true, kImageDefault, {0, 0, 0, 255, 255, 0, 0, 128}, true},  // alpha wins over the mask
      {true, kImageFiltered, {0, 0, 0, 255, 255, 0, 0, 128}, true},
  };
  for (const Case& c : cases) {
    auto image = LoadImageFromMemory(TwoPixelPng(c.withAlpha), c.flags);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->rgba, c.rgba) << "alpha " << c.withAlpha << " flags " << c.flags;
    EXPECT_EQ(image->filtered, c.filtered);
    EXPECT_EQ(image->handleX, 0);
    EXPECT_EQ(image->handleY, 0);
  }
}

TEST(ImageTest, LoadsFromEmbeddedFilesAndPaths) {
  static const std::vector<uint8_t> png = TwoPixelPng(true);
  RegisterEmbeddedFile("two.png", png);
  // The PNG has an alpha channel, so masking leaves it unchanged. The file copy loaded with flags
  // 0 must therefore give the same rgba as this one.
  auto embedded = LoadImage("incbin::two.png");
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->width, 2);

  const std::string path = ::testing::TempDir() + "two.png";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);
  auto fromFile = LoadImage(path, 0);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->rgba, embedded->rgba);
}

TEST(ImageTest, MissingOrBrokenSourcesGiveNoPicture) {
  // Half a valid PNG, plain text and no bytes at all must each give a null image.
  std::vector<uint8_t> truncated = TwoPixelPng(false);
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(LoadImage("incbin::not-there.png"), nullptr);
  EXPECT_EQ(LoadImage("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(LoadImageFromMemory(truncated), nullptr);
  const uint8_t text[] = "not a picture";
  EXPECT_EQ(LoadImageFromMemory(text), nullptr);
  EXPECT_EQ(LoadImageFromMemory({}), nullptr);
}

// Half of 321 is kept as 160.5, with no rounding.
TEST(ImageTest, MidHandleIsHalfTheSize) {
  Image image;
  image.width = 321;
  image.height = 200;
  MidHandleImage(image);
  EXPECT_EQ(image.handleX, 160.5f);
  EXPECT_EQ(image.handleY, 100.0f);
}

}  // namespace
