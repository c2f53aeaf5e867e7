#include "platform/stream_read.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/embedded_files.h"

std::optional<std::vector<uint8_t>> ReadWholeStream(std::istream& in) {
  // Straight from the stream's buffer: reaching the end is no failure, and the
  // owner's exception mask and state stay as they were.
  std::streambuf* buffer = in.rdbuf();
  if (in.fail() || buffer == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  char chunk[65536];
  try {
    std::streamsize got;
    while ((got = buffer->sgetn(chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return data;
}

std::optional<std::vector<uint8_t>> ReadWholeUrl(std::string_view url) {
  if (url.starts_with(kEmbeddedPrefix)) {
    auto bytes = FindEmbeddedFile(url.substr(kEmbeddedPrefix.size()));
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
  }
  // stdio rather than ifstream: a folder opens but fails to read, and only
  // ferror tells that apart from an empty file.
  std::FILE* file = std::fopen(std::string(url).c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return data;
}
