#include "platform/image.h"

#include <png.h>

#include <cstring>

#include "platform/stream_read.h"

namespace {

// No cover or built-in picture comes near this, and it stays well within what
// the drawing layer's GL uploads as one texture. The header alone decides, so a
// small file of zeros claiming a huge picture takes no pixel memory.
constexpr png_uint_32 kLargestSide = 4096;

}  // namespace

std::shared_ptr<Image> LoadImageFromMemory(std::span<const uint8_t> png, int flags) {
  png_image decoder;
  std::memset(&decoder, 0, sizeof decoder);
  decoder.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&decoder, png.data(), png.size())) return nullptr;
  if (decoder.width > kLargestSide || decoder.height > kLargestSide) {
    png_image_free(&decoder);
    return nullptr;
  }
  const bool hasAlpha = (decoder.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  decoder.format = PNG_FORMAT_RGBA;
  auto image = std::make_shared<Image>();
  image->width = static_cast<int>(decoder.width);
  image->height = static_cast<int>(decoder.height);
  image->rgba.resize(PNG_IMAGE_SIZE(decoder));
  if (!png_image_finish_read(&decoder, nullptr, image->rgba.data(), 0, nullptr)) {
    png_image_free(&decoder);
    return nullptr;
  }
  image->filtered = (flags & kImageFiltered) != 0;
  if ((flags & kImageMasked) && !hasAlpha) {
    for (size_t i = 0; i < image->rgba.size(); i += 4) {
      uint8_t* p = &image->rgba[i];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
    }
  }
  return image;
}

std::shared_ptr<Image> LoadImage(std::string_view url, int flags) {
  auto bytes = ReadWholeUrl(url);
  if (!bytes) return nullptr;
  return LoadImageFromMemory(*bytes, flags);
}

void MidHandleImage(Image& image) {
  image.handleX = image.width / 2.0f;
  image.handleY = image.height / 2.0f;
}
