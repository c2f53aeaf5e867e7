#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Integer value of a text, as the settings and the packer's fields read numbers:
// leading white space, an optional sign, then "%" binary, "$" hexadecimal or
// decimal digits up to the first other character. No digit gives 0; the value
// wraps at 32 bits and the sign is applied last.
int32_t IntegerValue(std::string_view text);

// Lower-cases A-Z only: keys and file extensions are plain ASCII, and other
// letters stay as typed.
std::string LowerAscii(std::string text);
