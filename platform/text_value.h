#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Integer value of a text, as the settings and the packer's fields read numbers:
// leading white space, an optional sign, then "%" binary, "$" hexadecimal or
// decimal digits up to the first other character. No digit gives 0; the value
// wraps at 32 bits and the sign is applied last.
int32_t IntegerValue(std::string_view text);

// Lower-cases A-Z only, byte by byte: settings keys and values are plain
// ASCII where they are compared, and other letters stay as typed.
std::string LowerAscii(std::string text);

// Upper-cases a-z only; other letters stay as typed, as with LowerAscii.
std::string UpperAscii(std::string text);

// Unicode's simple lower-case mapping for the letters of Latin-1 in UTF-8
// text: A-Z and U+00C0-U+00DE but U+00D7 (so ".DÖ" becomes ".dö"). Those are
// the letters an 8-bit entry name can hold; other characters stay.
std::string LowerLatin1(std::string utf8);
