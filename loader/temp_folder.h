#pragma once
// The folder the emulator's images and snapshots are extracted into.
#include <string_view>

inline constexpr std::string_view kTempFolder = "./temp/";

// Whether "./temp/" + name names a file inside that folder. Only a folder
// separator of either system, a NUL, or a name that is exactly "." or ".."
// could reach elsewhere ("Wait..." is a file like any other); the settings
// that make such a name are treated as an unsupported load type.
bool StaysInTemp(std::string_view name);
