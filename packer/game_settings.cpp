#include "packer/game_settings.h"

#include "platform/latin1.h"

std::string GameSettingsText(const GameEntry& entry) {
  // The loader reads keys in any letter case, but this spelling is the format.
  std::string text;
  for (const TextSetting& setting : kTextSettings) {
    text += Utf8ToLatin1(std::string(setting.key) + "=" + entry.*setting.text) + "\r\n";
  }
  text += "SID=" + std::to_string(entry.songNumber) + "\r\n";
  text += "Load=VSF\r\n";
  return text;
}
