// PNG decoding into RGBA with the masked and filtered flags.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/embedded_files.h"
#include "platform/image.h"

namespace {

// A 2 x 1 PNG: a black pixel, then a red one; with alpha, the red one is half
// transparent.
std::vector<uint8_t> TwoPixelPng(bool withAlpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const std::vector<uint8_t> pixels =
      withAlpha ? std::vector<uint8_t>{0, 0, 0, 255, 255, 0, 0, 128} : std::vector<uint8_t>{0, 0, 0, 255, 0, 0};
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
  png.resize(size);
  return png;
}

TEST(ImageTest, FlagsDecideMaskingAndFiltering) {
  struct Case {
    bool withAlpha;
    int flags;
    std::vector<uint8_t> rgba;
    bool filtered;
  };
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
  std::vector<uint8_t> truncated = TwoPixelPng(false);
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(LoadImage("incbin::not-there.png"), nullptr);
  EXPECT_EQ(LoadImage("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(LoadImageFromMemory(truncated), nullptr);
  const uint8_t text[] = "not a picture";
  EXPECT_EQ(LoadImageFromMemory(text), nullptr);
  EXPECT_EQ(LoadImageFromMemory({}), nullptr);
}

TEST(ImageTest, MidHandleIsHalfTheSize) {
  Image image;
  image.width = 321;
  image.height = 200;
  MidHandleImage(image);
  EXPECT_EQ(image.handleX, 160.5f);
  EXPECT_EQ(image.handleY, 100.0f);
}

}  // namespace
