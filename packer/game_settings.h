#pragma once
// The settings entry of a game archive: nine "Key=value" lines, each ended by
// CR LF, one byte per character.
#include <string>

#include "packer/game_entry.h"

// The lines that hold one of the record's texts as typed, in line order: the
// key, and what the user calls that text.
struct TextSetting {
  const char* key;
  const char* field;
  std::string GameEntry::*text;
};
inline constexpr TextSetting kTextSettings[] = {
    {"Title", "title", &GameEntry::title},
    {"Year", "year", &GameEntry::year},
    {"Company", "company", &GameEntry::company},
    {"Category", "category", &GameEntry::category},
    {"SubCategory", "subcategory", &GameEntry::subcategory},
    {"Trainer", "trainer", &GameEntry::trainer},
    {"Disks", "number of disks", &GameEntry::disks},
};

// The "Load" value: the extension, upper-cased, of the file the emulator
// autostarts.
std::string LoadType(const GameEntry& entry);

// The entry's bytes, Latin-1; the archive writer refuses texts beyond it
// before asking for them.
std::string GameSettingsText(const GameEntry& entry);
