#pragma once
// Archive entry names and settings lines are 8-bit text, one byte per
// character, while our strings are UTF-8. These convert at that boundary.
#include <string>
#include <string_view>

// One byte per character: the low byte of each code point, so U+00E9 becomes
// 0xE9 and a character above U+00FF keeps only its low byte. A byte that is not
// part of a valid UTF-8 sequence is kept as it is.
std::string Utf8ToLatin1(std::string_view utf8);

// The first character of the text that one byte cannot hold (above U+00FF),
// as UTF-8, or "" when every character fits. Bytes that are no valid UTF-8
// are not counted: Utf8ToLatin1 keeps them as they are.
std::string FirstBeyondLatin1(std::string_view utf8);

// Each byte becomes the character of that code point (0xE9 becomes U+00E9).
std::string Latin1ToUtf8(std::string_view latin1);
