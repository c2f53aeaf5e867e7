#pragma once
// Files compiled into the executable, registered by name at start-up and
// opened as "incbin::NAME".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::string_view kEmbeddedPrefix = "incbin::";

// Registers (or replaces) an embedded file. The bytes must outlive the process.
void RegisterEmbeddedFile(std::string name, std::span<const uint8_t> bytes);

// The bytes of a registered file, looked up by its bare name.
std::optional<std::span<const uint8_t>> FindEmbeddedFile(std::string_view name);
