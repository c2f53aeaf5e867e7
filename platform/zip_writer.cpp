/*
 * Writes ZIP archives through minizip's zip side. OpenZip creates the file, each AddFileToDest
 * reads one source whole and writes it as one deflated entry, and CloseZip writes the central
 * directory with the comment. damaged_ records any failure after minizip began an entry, so
 * CloseZip still reports it after AddFileToDest has returned false. Refusals before any entry
 * begins leave it unset. Names and the comment are converted to Latin-1, one byte per character.
 */
#include "platform/zip_writer.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/latin1.h"

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// DOS dates hold the years 1980 to 2107 in 2-second steps; minizip would
// wrap a year outside them into garbage, so those are held at the ends.
tm_zip DosDate(std::time_t modified) {
  std::tm local{};
  localtime_r(&modified, &local);
  // tm_year counts from 1900, so 80 is 1980 and 207 is 2107.
  if (local.tm_year < 80) return tm_zip{0, 0, 0, 1, 0, 1980};
  if (local.tm_year > 207) return tm_zip{58, 59, 23, 31, 11, 2107};
  return tm_zip{static_cast<uInt>(local.tm_sec), static_cast<uInt>(local.tm_min),
                static_cast<uInt>(local.tm_hour), static_cast<uInt>(local.tm_mday),
                static_cast<uInt>(local.tm_mon), static_cast<uInt>(local.tm_year + 1900)};
}

bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes, std::time_t& modified) {
  std::unique_ptr<FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) return false;
  struct stat info;
  // Only a regular file is accepted, which refuses directories and devices.
  if (fstat(fileno(in.get()), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  modified = info.st_mtime;
  bytes.clear();
  unsigned char chunk[64 * 1024];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return !std::ferror(in.get());
}

}  // namespace

ZipWriter::~ZipWriter() {
  if (archive_) zipClose(static_cast<zipFile>(archive_), nullptr);
}

bool ZipWriter::OpenZip(const std::string& path) {
  // Reopening closes the previous archive without a comment.
  if (archive_) zipClose(static_cast<zipFile>(archive_), nullptr);
  archive_ = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  // Failures are counted per archive.
  damaged_ = false;
  return archive_ != nullptr;
}

bool ZipWriter::AddFileToDest(const std::string& sourcePath, std::string_view entryName) {
  auto archive = static_cast<zipFile>(archive_);
  const std::string name = Utf8ToLatin1(entryName);
  // A NUL would cut the C-string name short, so such a name is refused before anything is written.
  if (!archive || name.find('\0') != std::string::npos) return false;

  std::vector<unsigned char> bytes;
  std::time_t modified = 0;
  if (!ReadWhole(sourcePath, bytes, modified)) return false;

  zip_fileinfo info{};
  info.tmz_date = DosDate(modified);
  // 32-bit size fields cannot hold an entry of 0xFFFFFFFF bytes or more. A 5 GiB source therefore
  // gets a zip64 entry, and a 100 KiB one does not.
  const int zip64 = bytes.size() >= 0xFFFFFFFFu ? 1 : 0;
  if (zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
    damaged_ = true;
    return false;
  }
  bool ok = true;
  constexpr size_t kChunk = 1u << 30;  // the write call takes an unsigned length
  for (size_t at = 0; at < bytes.size() && ok; at += kChunk) {
    const size_t size = std::min(kChunk, bytes.size() - at);
    ok = zipWriteInFileInZip(archive, bytes.data() + at, static_cast<unsigned>(size)) == ZIP_OK;
  }
  // The entry is closed even after a failed write. Calling it first makes it run when ok is
  // already false, and a failed close also fails the entry.
  ok = zipCloseFileInZip(archive) == ZIP_OK && ok;
  if (!ok) damaged_ = true;
  return ok;
}

bool ZipWriter::CloseZip(std::string_view comment) {
  auto archive = static_cast<zipFile>(archive_);
  if (!archive) return false;
  // archive_ is cleared before zipClose, so the destructor never closes it again, whatever
  // zipClose returns.
  archive_ = nullptr;
  const std::string stored = Utf8ToLatin1(comment);
  // An empty comment is passed as null, so no comment text is written.
  const bool closed = zipClose(archive, stored.empty() ? nullptr : stored.c_str()) == ZIP_OK;
  return closed && !damaged_;
}
