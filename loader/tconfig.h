#pragma once
// The settings reader of a game archive: lines of key "=" value in 8-bit
// text, keys compared without regard to case.
#include <istream>
#include <map>
#include <string>

class TConfig {
 public:
  // Works on the loader's one settings map.
  explicit TConfig(std::map<std::string, std::string>& configMap) : configMap_(configMap) {}

  // Reads the stream from its position to its end. The map is emptied first,
  // so a key that this game lacks reads as absent, not as the last game's.
  // A line ends at a line feed, a zero byte or the end; carriage returns are
  // dropped; each byte is one character. The key is the text before the first
  // "=", lower-cased, and the value everything after it; neither is trimmed.
  // A line without "=" is stored under the empty key.
  void Load(std::istream& stream);

  // The value stored under exactly this key, or an empty text.
  std::string Get(const std::string& key) const;

 private:
  std::map<std::string, std::string>& configMap_;
};
