#include "packer/game_settings.h"

#include "packer/archive_writer.h"
#include "platform/latin1.h"
#include "platform/text_value.h"

std::string LoadType(const GameEntry& entry) {
  const std::string& disk1 = entry.diskPaths[0];
  if (!entry.snapshotPath.empty() || disk1.empty()) return "VSF";
  // Corvinel starts numbered disks only as ".d64" images.
  if (IntegerValue(entry.disks) > 1) return "D64";
  // Empty for a file without extension: the entry "<title>." is then the one started.
  return UpperAscii(FileExtension(disk1));
}

std::string GameSettingsText(const GameEntry& entry) {
  // The loader reads keys in any letter case, but this spelling is the format.
  std::string text;
  for (const TextSetting& setting : kTextSettings) {
    text += Utf8ToLatin1(std::string(setting.key) + "=" + entry.*setting.text) + "\r\n";
  }
  text += "SID=" + std::to_string(entry.songNumber) + "\r\n";
  text += Utf8ToLatin1("Load=" + LoadType(entry)) + "\r\n";
  return text;
}
