#pragma once
// The folder the emulator's images and snapshots are extracted into.
#include <string_view>

inline constexpr std::string_view kTempFolder = "./temp/";

// Whether "./temp/" + name names a file inside that folder. A name with a
// folder separator of either system, or with "..", could reach elsewhere, so
// the settings that make one are treated as an unsupported load type.
bool StaysInTemp(std::string_view name);
