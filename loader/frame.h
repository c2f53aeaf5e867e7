#pragma once
// One frame of the loader's loop: keys, hot areas, drawing and presentation.
#include <cstdint>

#include "loader/loader_state.h"

// 1 when x0 <= x < x1 and y0 <= y < y1, else 0.
int32_t PointInRect(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Drops the pointer's pending movement and every pending mouse input.
void ResetMouseState(GameWindow& window);

// Loads the built-in tune in place of whatever played, sets its volume and
// starts it when music is on.
void LoadBuiltInTune(LoaderState& state, LoaderPlatform& platform);

// Forgets the loaded game (its settings stay) and brings back the built-in
// tune, fading in from black.
void UnloadGame(LoaderState& state, LoaderPlatform& platform);

// Runs one frame; false when Escape or a close request ends the loop.
bool RunFrame(LoaderState& state, LoaderPlatform& platform);
