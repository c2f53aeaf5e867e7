// Placeholders until archive loading and the emulator start land.
#include "loader/game_actions.h"

void LoadGame(LoaderState&, LoaderPlatform&) {}

void StartGame(LoaderState&, LoaderPlatform&) {}

std::shared_ptr<ZipReader> NewArchiveReader() { return nullptr; }
