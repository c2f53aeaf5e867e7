#include "packer/game_settings.h"

#include "platform/latin1.h"

std::string GameSettingsText(const GameEntry& entry) {
  // The loader reads keys in any letter case, but this spelling is the format.
  const std::string lines[] = {
      "Title=" + entry.title,
      "Year=" + entry.year,
      "Company=" + entry.company,
      "Category=" + entry.category,
      "SubCategory=" + entry.subcategory,
      "Trainer=" + entry.trainer,
      "Disks=" + entry.disks,
      "SID=" + std::to_string(entry.songNumber),
      "Load=VSF",
  };
  std::string text;
  for (const std::string& line : lines) text += Utf8ToLatin1(line) + "\r\n";
  return text;
}
