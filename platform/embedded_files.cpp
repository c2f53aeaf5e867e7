/*
 * Maps names to embedded bytes: registration fills the map, and lookup reads it.
 */
#include "platform/embedded_files.h"

#include <map>

namespace {

// Built on first use, so registrations made during start-up find it ready; std::less<> allows
// lookup by string_view.
std::map<std::string, std::span<const uint8_t>, std::less<>>& Registry() {
  static std::map<std::string, std::span<const uint8_t>, std::less<>> files;
  return files;
}

}  // namespace

void RegisterEmbeddedFile(std::string name, std::span<const uint8_t> bytes) {
  Registry()[std::move(name)] = bytes;
}

std::optional<std::span<const uint8_t>> FindEmbeddedFile(std::string_view name) {
  auto& files = Registry();
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}
