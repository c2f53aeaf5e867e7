#pragma once
// Corvinel's entry: start-up, the frame loop at 60 frames a second, and the
// end of the process with exit code 0.
#include <string>
#include <string_view>

#include "loader/loader_state.h"
#include "platform/sdl_window.h"

// Runs LoaderMain once; a second call returns at once.
void LoaderEntry();
[[noreturn]] void LoaderMain();

// Gives the window the icon of the program at exePath.
void SetWindowIcon(std::string_view exePath, GameWindow& window);

// What start-up leaves for the frame loop. State and platform live as long
// as the process; window is null when no window could be opened or drawn in,
// and failure then says why.
struct LoaderRuntime {
  LoaderState* state = nullptr;
  LoaderPlatform* platform = nullptr;
  SdlWindow* window = nullptr;
  std::string failure;
};

// Start-up up to the frame loop: embedded files, tune player, audio, window,
// icon, font, pictures and the built-in tune.
LoaderRuntime StartLoader();
