#pragma once
// The frame loop's two actions: loading a game archive (load area) and
// starting the emulator on it (start area).
#include <memory>

#include "loader/loader_state.h"

void LoadGame(LoaderState& state, LoaderPlatform& platform);
void StartGame(LoaderState& state, LoaderPlatform& platform);

// The archive reader that start-up keeps for every load.
std::shared_ptr<ZipReader> NewArchiveReader();

// Stops the tune and frees it; the player stays in state.sidTune.
void StopTune(LoaderState& state);
