/*
 * Changes case in ASCII and in UTF-8 Latin-1 text, and parses integers with an optional sign, a %
 * prefix for binary or a $ prefix for hexadecimal.
 */
#include "platform/text_value.h"

namespace {

int DigitValue(char c, int base) {
  int v;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else return -1;
  // Digits at or above the base are refused, so '2' ends a binary number.
  return v < base ? v : -1;
}

}  // namespace

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string LowerLatin1(std::string utf8) {
  utf8 = LowerAscii(std::move(utf8));
  // U+00C0-U+00DE are C3 80-9E in UTF-8, their lower cases C3 A0-BE.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    // C3 97 is U+00D7, the multiplication sign, which has no lower case. É (C3 89) becomes é (C3
    // A9).
    if (static_cast<unsigned char>(utf8[i]) == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
      utf8[i + 1] = static_cast<char>(next + 0x20);
    }
  }
  return utf8;
}

int32_t IntegerValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '%') { base = 2; ++i; }
  else if (i < text.size() && text[i] == '$') { base = 16; ++i; }
  uint32_t value = 0;  // unsigned so that overflow wraps without undefined behaviour
  for (; i < text.size(); ++i) {
    int d = DigitValue(text[i], base);
    // Parsing stops at the first non-digit, so "12ab" gives 12, and text with no digits gives 0.
    if (d < 0) break;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  // "-%101" gives 5, negated to 0xFFFFFFFB, which is -5; "$FFFFFFFF" gives -1.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
