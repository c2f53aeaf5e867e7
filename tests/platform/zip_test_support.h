#pragma once
// Test helpers around independent ZIP tools: Python's zipfile (through
// zip_tool.py) and Info-ZIP's unzip, so archives are never checked only by
// our own reader.
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

struct InspectedEntry {
  std::string name;  // raw bytes as stored
  int method = -1;
  int flags = -1;
  int localExtraLength = -1;
  int centralExtraLength = -1;
  int commentLength = -1;
  int internalAttributes = -1;  // bit 0: deflate took the data for text
  uint32_t externalAttributes = 0;
  std::array<int, 6> date{};  // year, month, day, hour, minute, second
  size_t size = 0;
  std::string bytes;
};

struct InspectedZip {
  bool read = false;        // Python could open it
  int commentLength = -1;
  bool allCrcsGood = false;
  std::vector<InspectedEntry> entries;
  std::vector<std::string> Names() const;
};

InspectedZip InspectZip(const std::filesystem::path& archive);

// `unzip -t` accepts the archive.
bool UnzipTestPasses(const std::filesystem::path& archive);

// Writes a fixture archive of zip_tool.py's kinds (basic, badcrc, ...).
void MakeFixtureZip(const std::string& kind, const std::filesystem::path& out);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// A local date and time {year, month, day, hour, minute, second} as a time_t.
std::time_t LocalTime(std::array<int, 6> date);
// Sets a file's modification time from a local date and time.
void SetLocalModificationTime(const std::filesystem::path& path, std::array<int, 6> date);
std::array<int, 6> LocalModificationTime(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed on destruction,
// that is the working directory while the object lives. Local time is set to
// a zone with an offset and summer time, so a UTC mix-up shows.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
