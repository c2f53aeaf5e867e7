#pragma once
// Reads a whole source into memory: an open stream from its position to its
// end, or a source named as a URL ("incbin::NAME" for an embedded file, any
// other text a file path).
#include <cstdint>
#include <istream>
#include <optional>
#include <string_view>
#include <vector>

// nullopt when the stream is failed or broken, or its buffer fails while it
// is read. The stream is left open at its end, its state and exception mask
// untouched.
std::optional<std::vector<uint8_t>> ReadWholeStream(std::istream& in);

// nullopt when the file or embedded name is missing or cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeUrl(std::string_view url);
