#pragma once
// Writes a game archive through minizip: every entry deflated at zlib's
// default level, dated with its source file's modification time in local time,
// with no extra field, no comment, no encryption and no UTF-8 name flag.
#include <string>
#include <string_view>

class ZipWriter {
 public:
  ZipWriter() = default;  // no archive open
  ~ZipWriter();           // closes an archive still open, without comment
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Creates the archive at path (a file-system path, UTF-8), truncating an
  // existing file. False when it cannot be created.
  bool OpenZip(const std::string& path);

  // Reads the source file whole and stores it deflated under entryName
  // (UTF-8, stored as one byte per character). False, with the archive left
  // as it was, when no archive is open or the source cannot be read; also
  // false when writing the archive failed, which CloseZip then reports too.
  bool AddFileToDest(const std::string& sourcePath, std::string_view entryName);

  // Writes the central directory with that archive comment and closes the
  // file. False when no archive was open or any write to it failed.
  bool CloseZip(std::string_view comment);

 private:
  void* archive_ = nullptr;  // zipFile
  bool damaged_ = false;
};
