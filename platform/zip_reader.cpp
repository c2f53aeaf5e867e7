/*
 * Reads one ZIP archive at a time through minizip's unzip side. OpenZip walks the central
 * directory once and keeps each entry name, turned from its stored Latin-1 bytes into UTF-8, while
 * the handle stays in archive_. Both extract calls turn the UTF-8 name back into Latin-1 to find
 * the entry and read its info. They then stream it through ReadCurrent, which checks size and CRC
 * itself, and differ only in the sink: a growing vector or a FILE. Close, also run by OpenZip and
 * the destructor, drops the handle and the names, so later extracts report NotOpen.
 */
#include "platform/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unzip.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/latin1.h"

namespace {

// Bytes asked of each read call; it fits the unsigned length the call takes.
constexpr size_t kChunk = 64 * 1024;
// Case modes for unzLocateFile: 1 compares exactly, 2 ignores case.
constexpr int kExact = 1;
constexpr int kAnyCase = 2;  // minizip folds A-Z / a-z only

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Moves to the entry called name; false when there is none.
bool Locate(unzFile archive, std::string_view name, int caseMode) {
  const std::string stored = Utf8ToLatin1(name);
  // The name reaches minizip as a C string, which would end at a NUL and could match a shorter
  // entry, so such a name finds nothing.
  if (stored.find('\0') != std::string::npos) return false;
  return unzLocateFile(archive, stored.c_str(), caseMode) == UNZ_OK;
}

// Streams the current entry to sink in chunks, checking the inflated bytes
// against the stored size and CRC ourselves: minizip skips its CRC check when
// the deflate data ends before the stored size is reached.
template <typename Sink>
ZipStatus ReadCurrent(unzFile archive, const unz_file_info64& info, Sink&& sink) {
  if (info.flag & 1) return ZipStatus::Unreadable;  // encrypted: we never use passwords
  if (unzOpenCurrentFile(archive) != UNZ_OK) return ZipStatus::Unreadable;

  std::vector<uint8_t> chunk(kChunk);
  // zlib gives the starting CRC value when it is handed a null buffer.
  uLong crc = crc32(0, Z_NULL, 0);
  uint64_t total = 0;
  ZipStatus status = ZipStatus::Ok;
  for (;;) {
    const int got = unzReadCurrentFile(archive, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) {
      status = got == UNZ_CRCERROR ? ZipStatus::BadCrc : ZipStatus::Unreadable;
      break;
    }
    // Zero bytes read means the entry's data has ended.
    if (got == 0) break;
    crc = crc32(crc, chunk.data(), static_cast<uInt>(got));
    total += static_cast<uint64_t>(got);
    if (!sink(chunk.data(), static_cast<size_t>(got))) {
      status = ZipStatus::OutputFailed;
      break;
    }
  }
  // The entry is closed even after a failure. A failure inside the loop outranks what the close
  // reports: a sink failure stays OutputFailed even if the close sees a CRC error.
  const int closed = unzCloseCurrentFile(archive);
  if (status != ZipStatus::Ok) return status;
  if (closed == UNZ_CRCERROR || crc != info.crc) return ZipStatus::BadCrc;
  // Comparing the byte count catches deflate data that ends early. For example, 900 bytes inflated
  // from an entry stored as 1000 gives Unreadable.
  if (closed != UNZ_OK || total != info.uncompressed_size) return ZipStatus::Unreadable;
  return ZipStatus::Ok;
}

// The entry's DOS date is local time, as the writer stored it.
void SetModificationTime(const std::string& path, const tm_unz& date) {
  std::tm local{};
  local.tm_sec = static_cast<int>(date.tm_sec);
  local.tm_min = static_cast<int>(date.tm_min);
  local.tm_hour = static_cast<int>(date.tm_hour);
  local.tm_mday = static_cast<int>(date.tm_mday);
  local.tm_mon = static_cast<int>(date.tm_mon);
  // minizip's year is the full year, while std::tm counts from 1900. Its month is 0-11 like
  // std::tm, and a tm_isdst of -1 lets mktime settle daylight saving.
  local.tm_year = static_cast<int>(date.tm_year) - 1900;
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  if (when == static_cast<std::time_t>(-1)) return;
  // Access time becomes now; modification time becomes the entry's date.
  const timespec times[2] = {{0, UTIME_NOW}, {when, 0}};
  // The result is ignored: an undated file still counts as extracted.
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

ZipReader::~ZipReader() { Close(); }

void ZipReader::Close() {
  if (archive_) unzClose(static_cast<unzFile>(archive_));
  archive_ = nullptr;
  names_.clear();
}

bool ZipReader::OpenZip(const std::string& path) {
  // The held archive goes first, so a failed open leaves nothing open.
  Close();
  unzFile archive = unzOpen64(path.c_str());
  if (!archive) return false;

  std::vector<std::string> names;
  // A stored name length is a 16-bit field, so 65536 bytes hold any name whole; size_filename
  // gives its true length.
  std::vector<char> name(65536);
  for (int step = unzGoToFirstFile(archive); step != UNZ_END_OF_LIST_OF_FILE;
       step = unzGoToNextFile(archive)) {
    unz_file_info64 info;
    // Any error while walking the list gives up the whole archive and drops the names gathered so
    // far.
    if (step != UNZ_OK ||
        unzGetCurrentFileInfo64(archive, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
      unzClose(archive);
      return false;
    }
    names.push_back(Latin1ToUtf8(std::string_view(name.data(), info.size_filename)));
  }
  // Handle and names are kept only after the whole list was read.
  archive_ = archive;
  names_ = std::move(names);
  return true;
}

ZipEntryData ZipReader::ExtractFile(std::string_view name, bool caseSensitive, size_t maxBytes) {
  ZipEntryData result;
  auto archive = static_cast<unzFile>(archive_);
  if (!archive) return result;
  // Locate makes this entry minizip's current one, which the info call and ReadCurrent then use.
  if (!Locate(archive, name, caseSensitive ? kExact : kAnyCase)) {
    result.status = ZipStatus::Missing;
    return result;
  }
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    result.status = ZipStatus::Unreadable;
    return result;
  }
  // minizip never inflates past the stored size, so checking it bounds memory.
  if (info.uncompressed_size > maxBytes) {
    result.status = ZipStatus::TooLarge;
    return result;
  }
  // The size was checked against maxBytes, so this one reservation stays within the caller's
  // limit.
  result.bytes.reserve(static_cast<size_t>(info.uncompressed_size));
  result.status = ReadCurrent(archive, info, [&](const uint8_t* data, size_t size) {
    result.bytes.insert(result.bytes.end(), data, data + size);
    return true;
  });
  // Keeps bytes empty whenever the status is not Ok.
  if (result.status != ZipStatus::Ok) result.bytes.clear();
  return result;
}

ZipStatus ZipReader::ExtractFileToDisk(std::string_view name, const std::string& outputPath,
                                       bool caseSensitive) {
  auto archive = static_cast<unzFile>(archive_);
  if (!archive) return ZipStatus::NotOpen;
  if (!Locate(archive, name, caseSensitive ? kExact : kAnyCase)) return ZipStatus::Missing;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return ZipStatus::Unreadable;
  }

  const std::filesystem::path parent = std::filesystem::path(outputPath).parent_path();
  if (!parent.empty()) {
    std::error_code ignored;  // a failure shows when the file is opened
    std::filesystem::create_directories(parent, ignored);
  }
  std::unique_ptr<FILE, FileCloser> out(std::fopen(outputPath.c_str(), "wb"));
  if (!out) return ZipStatus::OutputFailed;

  ZipStatus status = ReadCurrent(archive, info, [&](const uint8_t* data, size_t size) {
    return std::fwrite(data, 1, size, out.get()) == size;
  });
  // The pointer is released before closing, so the closer does not close the file twice. fclose
  // flushes buffered writes, so its failure counts as an output failure unless an earlier error is
  // already reported.
  if (std::fclose(out.release()) != 0 && status == ZipStatus::Ok) status = ZipStatus::OutputFailed;
  // Only a fully written file is dated.
  if (status == ZipStatus::Ok) SetModificationTime(outputPath, info.tmu_date);
  return status;
}
