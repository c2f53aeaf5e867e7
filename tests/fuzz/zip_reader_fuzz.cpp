// Archives are chosen by the user and may be anything: open, list and extract
// whatever the bytes hold.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/zip_reader.h"

namespace {

// Makes one folder under the system temp directory and removes it, with everything in it, when the
// object is destroyed.
struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zip-fuzz-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so the string's own buffer becomes the folder's name.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so every input shares one folder, which goes only when the process ends.
  static Scratch scratch;
  const std::string archive = (scratch.path / "input.zip").string();
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  ZipReader reader;
  if (!reader.OpenZip(archive)) return 0;
  for (const std::string& name : reader.EntryNames()) {
    reader.ExtractFile(name, false, 1 << 20);
    // Every entry is aimed at the same path.
    reader.ExtractFileToDisk(name, (scratch.path / "out" / "entry").string());
  }
  return 0;
}
