/*
 * Builds loader test inputs: WriteArchive stages each entry in a numbered file beside the zip and
 * hands the name, file and storage mode to a Python script that writes the archive. SpoilFile,
 * FilesBelow and ReadWholeFile damage or inspect the results. TinyPng assembles a minimal PNG by
 * hand from length-prefixed, CRC-checked zlib chunks.
 */
#include "archive_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    // Two lowercase digits per byte, high nibble first: byte 0xC3 gives c3, so any 8-bit name
    // survives the command line.
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string BigEndian(uint32_t value) {
  // Most significant byte first: 258 gives the bytes 00 00 01 02.
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  std::string body = type + data;
  // The CRC covers type and data but not the length, as PNG requires.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(static_cast<uint32_t>(crc));
}

}  // namespace

void WriteArchive(const fs::path& zip, const std::vector<FixtureEntry>& entries) {
  fs::path sources = zip.string() + ".sources";
  fs::create_directories(sources);
  std::string command = "/usr/bin/python3 " CORVINEL_LOADER_TESTS "/make_zip.py '" + zip.string() + "'";
  for (size_t i = 0; i < entries.size(); ++i) {
    fs::path source = sources / std::to_string(i);
    std::ofstream(source, std::ios::binary) << entries[i].data;
    // Each argument reads 'hexname:sourcepath', with :stored appended for uncompressed entries.
    command += " '" + Hex(entries[i].name) + ":" + source.string() + (entries[i].stored ? ":stored'" : "'");
  }
  // A failed assertion returns from here, leaving the sources folder behind.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  fs::remove_all(sources);
}

void SpoilFile(const fs::path& file, const std::string& marker) {
  std::string bytes = ReadWholeFile(file);
  size_t at = bytes.find(marker);
  // A missing marker fails the test and returns, leaving the file untouched.
  ASSERT_NE(at, std::string::npos);
  // XOR with 0x20 toggles one bit, turning 'a' into 'A', so the byte changes but the file length
  // does not.
  bytes[at] ^= 0x20;
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Folders are listed as well as files.
    files.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TinyPng() {
  std::string header = BigEndian(2) + BigEndian(1) + std::string("\x08\x06\x00\x00\x00", 5);
  std::string raw("\x00\xff\x00\x00\xff\x00\x00\xff\xff", 9);  // filter byte, then two pixels
  // compressBound gives the worst-case size; compress writes the real size back into size, and the
  // buffer is trimmed to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  packed.resize(size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
         PngChunk("IEND", "");
}
