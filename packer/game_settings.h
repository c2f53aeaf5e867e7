#pragma once
// The settings entry of a game archive: nine "Key=value" lines, each ended by
// CR LF, one byte per character.
#include <string>

#include "packer/game_entry.h"

// The entry's bytes, Latin-1 (a character above U+00FF keeps its low byte).
std::string GameSettingsText(const GameEntry& entry);
