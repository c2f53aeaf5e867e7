/*
 * Reads a game's settings as key=value lines into a map and answers lookups. Each Load replaces
 * every earlier entry. Keys are lowered and both keys and values are converted from Latin-1 to
 * UTF-8, so Get finds a key only when asked in lower case.
 */
#include "loader/tconfig.h"

#include <iterator>

#include "platform/latin1.h"
#include "platform/text_value.h"

namespace {

// Only the first '=' splits the line, so a value may contain more of them. A line without one is
// stored whole under the empty key, and each later such line replaces it.
void StoreLine(std::map<std::string, std::string>& map, const std::string& line) {
  size_t equals = line.find('=');
  std::string key;
  std::string value = line;
  if (equals != std::string::npos) {
    key = LowerAscii(line.substr(0, equals));
    value = line.substr(equals + 1);
  }
  map.insert_or_assign(Latin1ToUtf8(key), Latin1ToUtf8(value));
}

}  // namespace

void TConfig::Load(std::istream& stream) {
  configMap_.clear();
  std::string line;
  bool pending = false;  // a line has begun that no line end has closed yet
  for (std::istreambuf_iterator<char> it(stream), end; it != end; ++it) {
    char c = *it;
    if (c == '\n' || c == '\0') {
      StoreLine(configMap_, line);
      line.clear();
      pending = false;
    } else {
      pending = true;
      if (c != '\r') line += c;
    }
  }
  if (pending) StoreLine(configMap_, line);
}

std::string TConfig::Get(const std::string& key) const {
  auto found = configMap_.find(key);
  return found == configMap_.end() ? std::string() : found->second;
}
