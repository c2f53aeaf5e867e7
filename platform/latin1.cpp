/*
 * Converts between UTF-8 and one-byte-per-character text. Utf8ToLatin1 and FirstBeyondLatin1 share
 * one strict decoder, which rejects overlong forms and code points above U+10FFFF. Both pass an
 * undecodable byte on by itself, so they agree on which bytes are characters.
 */
#include "platform/latin1.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence starting at text[i] and its code point, or 0
// when the bytes there are no valid sequence.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& codePoint) {
  const auto lead = static_cast<uint8_t>(text[i]);
  size_t length;
  uint32_t minimum;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off at the end of the text counts as invalid, and its lead byte is then kept as
  // a plain byte.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Overlong forms would smuggle in bytes such as "/" or NUL.
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(utf8, i, codePoint);
    if (length == 0) {
      // Only the one bad byte is stepped over, so a valid sequence right after it is still
      // decoded.
      out.push_back(utf8[i]);
      ++i;
    } else {
      // "€" (E2 82 AC) decodes to U+20AC and is written as 0xAC.
      out.push_back(static_cast<char>(codePoint & 0xFF));
      i += length;
    }
  }
  return out;
}

std::string FirstBeyondLatin1(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(utf8, i, codePoint);
    if (length != 0 && codePoint > 0xFF) return std::string(utf8.substr(i, length));
    i += length == 0 ? 1 : length;
  }
  return "";
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      // 0xE9 becomes 0xC0 | 3 = C3 followed by 0x80 | 0x29 = A9.
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}
