/*
 * Reads a whole source into memory. A name after the embedded prefix is copied out of the
 * embedded-file registry, and anything else is read as a binary file. A missing entry, an
 * unopenable file or a read error gives nullopt.
 */
#include "platform/url_source.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/embedded_files.h"

std::optional<std::vector<uint8_t>> ReadUrl(std::string_view url) {
  if (url.starts_with(kEmbeddedPrefix)) {
    auto bytes = FindEmbeddedFile(url.substr(kEmbeddedPrefix.size()));
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
  }
  std::ifstream in(std::string(url), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}
