#pragma once
// Pictures decoded from PNG into straight-alpha RGBA8, drawn by Draw2D.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Image flags. Masked: a picture without an alpha channel gets pixels of the
// mask colour (black) transparent; pictures with alpha are left alone.
// Filtered: drawn scaled with linear filtering instead of hard pixels.
inline constexpr int kImageMasked = 1;
inline constexpr int kImageFiltered = 2;
inline constexpr int kImageDefault = kImageMasked | kImageFiltered;

struct Image {
  int width = 0;
  int height = 0;
  // width * height * 4, rows top to bottom. The drawing layer lets them go
  // once its texture holds them; nothing reads a drawn picture's pixels.
  mutable std::vector<uint8_t> rgba;
  bool filtered = false;
  float handleX = 0;  // the point that lands on (x, y) when drawn
  float handleY = 0;
  // The drawing layer's texture for this picture, made on first draw in the
  // GL context that is current then; released with the picture.
  mutable std::shared_ptr<void> texture;
};

// "incbin::NAME" opens an embedded file, anything else a file by its path.
// Null when the source is missing or is not a PNG picture, and for a picture
// wider or taller than 4096 pixels, which is taken for no picture at all.
std::shared_ptr<Image> LoadImage(std::string_view url, int flags = kImageDefault);
std::shared_ptr<Image> LoadImageFromMemory(std::span<const uint8_t> png, int flags = kImageDefault);

// Moves the handle to the picture's centre (half width, half height).
void MidHandleImage(Image& image);
