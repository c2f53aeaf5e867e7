#pragma once
// Reads a game archive through minizip: one open archive at a time, entries
// inflated into memory or copied to a file on disk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ZipStatus {
  Ok,
  NotOpen,       // no archive is open
  Missing,       // no entry of that name
  Unreadable,    // the entry cannot be opened or inflated (encrypted, bad data)
  BadCrc,        // the entry inflated but fails its CRC check
  TooLarge,      // the entry is bigger than the caller's limit
  OutputFailed,  // the output file cannot be created or written
};

struct ZipEntryData {
  ZipStatus status = ZipStatus::NotOpen;
  std::vector<uint8_t> bytes;  // the whole entry when status is Ok, else empty
};

class ZipReader {
 public:
  ZipReader() = default;
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Opens the archive at path (a file-system path, UTF-8), closing the one held
  // before, and reads its list of entries. False when the file cannot be opened
  // as a ZIP archive; nothing is open then.
  bool OpenZip(const std::string& path);
  void Close();
  bool IsOpen() const { return archive_ != nullptr; }

  // Entry names of the open archive in their stored order, as UTF-8.
  const std::vector<std::string>& EntryNames() const { return names_; }

  // Inflates the entry called name (UTF-8) into memory. Without caseSensitive
  // the letters A-Z and a-z match either way. An entry bigger than maxBytes is
  // refused with TooLarge before anything is held for it.
  ZipEntryData ExtractFile(std::string_view name, bool caseSensitive, size_t maxBytes);

  // Copies the entry with exactly this name (UTF-8; without caseSensitive the
  // letters A-Z and a-z match either way) into outputPath, creating the
  // missing folders and creating or truncating the file, then dates the file
  // with the entry's date. A missing entry creates no file. When the entry
  // cannot be read (Unreadable, BadCrc) the file is left as far as it was
  // written, for the caller to remove.
  ZipStatus ExtractFileToDisk(std::string_view name, const std::string& outputPath,
                              bool caseSensitive = true);

 private:
  void* archive_ = nullptr;  // unzFile
  std::vector<std::string> names_;
};
