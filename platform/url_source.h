#pragma once
// Reads a whole source named as a URL: "incbin::NAME" is an embedded file,
// any other text a file path.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

std::optional<std::vector<uint8_t>> ReadUrl(std::string_view url);
