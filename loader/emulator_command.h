#pragma once
// The command line that starts the emulator on the extracted image.
#include <optional>
#include <string>
#include <vector>

#include "loader/loader_state.h"

struct EmulatorCommand {
  // As printed: x64.exe [-truedrive ][-fullscreen ]-autostart "temp\NAME"
  std::string text;
  // As started: the same pieces as separate arguments, the image as "temp/NAME".
  std::vector<std::string> args;
};

inline constexpr const char* kEmulatorProgram = "x64.exe";

// The command for the loaded game, or none when a multi-disk game's load type
// is neither "d64" nor "vsf", or the named file would lie outside "./temp/".
std::optional<EmulatorCommand> BuildEmulatorCommand(const LoaderState& state);
