// Arbitrary bytes as a game's cover picture, decoded from memory as the loader
// does: the bytes as they are, and again with every chunk's CRC made right, so
// that mutations get past libpng's check into the header and the pixel data.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/image.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "cover decode: %s\n", what);
  std::abort();
}

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The chunks after the 8-byte signature, each with its CRC recomputed over
// type and data; a length running past the end leaves the rest as it is.
std::vector<uint8_t> WithRightCrcs(std::span<const uint8_t> png) {
  std::vector<uint8_t> fixed(png.begin(), png.end());
  for (size_t at = 8; at + 12 <= fixed.size();) {
    const uint32_t length = BigEndian(&fixed[at]);
    if (length > fixed.size() - at - 12) break;
    const uLong crc = crc32(0, &fixed[at + 4], static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) fixed[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
  return fixed;
}

void Decode(std::span<const uint8_t> png) {
  const std::shared_ptr<Image> cover = LoadImageFromMemory(png, 0);
  if (!cover) return;
  Check(cover->width > 0 && cover->height > 0 && cover->width <= 4096 && cover->height <= 4096,
        "a size outside 1 to 4096");
  Check(cover->rgba.size() == size_t(cover->width) * size_t(cover->height) * 4, "pixels for another size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> png(data, size);
  Decode(png);
  const std::vector<uint8_t> fixed = WithRightCrcs(png);
  if (!std::equal(fixed.begin(), fixed.end(), png.begin())) Decode(fixed);
  return 0;
}
