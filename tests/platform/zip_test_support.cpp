/*
 * Runs external tools through popen. python3 with the ZIP_TOOL script makes fixtures and describes
 * an archive line by line, and unzip -tq tests one. InspectZip parses the tool's "archive" and
 * "entry" lines, whose names and data arrive hex-encoded. The file helpers read and write raw
 * bytes, and the time helpers convert local date arrays to and from time_t. ScratchDirectory
 * changes into a fresh temporary folder and sets TZ, so relative paths and local times in the
 * tests hold only while it lives.
 */
#include "zip_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Wraps the path in single quotes for sh. Each ' becomes '\'' (close, escaped quote, reopen), so
// a'b becomes 'a'\''b'.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Collects all of the command's standard output. status receives pclose's wait status, which is 0
// only when the command exits with 0.
std::string Run(const std::string& command, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  status = pclose(pipe);
  return output;
}

// Two hex digits make one byte, so "4142" gives "AB". An odd trailing digit is ignored, and
// std::stoi throws on text that is not hex.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// ZIP_TOOL is a macro giving the path of the Python script.
const std::string kTool = std::string("/usr/bin/python3 ") + ZIP_TOOL;

}  // namespace

std::vector<std::string> InspectedZip::Names() const {
  std::vector<std::string> names;
  for (const InspectedEntry& entry : entries) names.push_back(entry.name);
  return names;
}

InspectedZip InspectZip(const std::filesystem::path& archive) {
  int status = 0;
  // stderr is discarded. Lines are parsed even when the exit status makes read false.
  std::istringstream lines(Run(kTool + " inspect " + Quoted(archive) + " 2>/dev/null", status));
  InspectedZip zip;
  zip.read = status == 0;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "archive") {
      std::string badEntry;
      // The archive line holds the comment length, then the name of a bad entry, or "-" when every
      // CRC checks.
      fields >> zip.commentLength >> badEntry;
      zip.allCrcsGood = badEntry == "-";
    } else if (kind == "entry") {
      InspectedEntry e;
      std::string nameHex, dataHex;
      // The order of these fields must match the tool's output exactly. The date is six integers,
      // read just below.
      fields >> nameHex >> e.method >> e.flags >> e.localExtraLength >> e.centralExtraLength >>
          e.commentLength >> e.internalAttributes >> e.externalAttributes;
      for (int& part : e.date) fields >> part;
      fields >> e.size >> dataHex;
      e.name = FromHex(nameHex);
      e.bytes = FromHex(dataHex);
      zip.entries.push_back(e);
    }
  }
  return zip;
}

bool UnzipTestPasses(const std::filesystem::path& archive) {
  int status = 0;
  Run("unzip -tq " + Quoted(archive) + " 2>&1", status);
  return status == 0;
}

void MakeFixtureZip(const std::string& kind, const std::filesystem::path& out) {
  int status = 0;
  const std::string output = Run(kTool + " make " + kind + " " + Quoted(out) + " 2>&1", status);
  if (status != 0) throw std::runtime_error("fixture " + kind + ": " + output);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::time_t LocalTime(std::array<int, 6> date) {
  std::tm local{};
  local.tm_year = date[0] - 1900;
  local.tm_mon = date[1] - 1;
  local.tm_mday = date[2];
  local.tm_hour = date[3];
  local.tm_min = date[4];
  local.tm_sec = date[5];
  // Months are 1-based in the array and 0-based in tm. isdst -1 lets mktime decide whether summer
  // time applies on that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void SetLocalModificationTime(const std::filesystem::path& path, std::array<int, 6> date) {
  // UTIME_NOW in the first entry sets the access time to now. The modification time is set to
  // whole seconds.
  const timespec times[2] = {{0, UTIME_NOW}, {LocalTime(date), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::array<int, 6> LocalModificationTime(const std::filesystem::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  std::tm local{};
  // localtime_r converts in the zone that ScratchDirectory set.
  localtime_r(&info.st_mtime, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour, local.tm_min, local.tm_sec};
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvinel-zip-XXXXXX").string();
  // mkdtemp rewrites the Xs through pattern.data(), which is writable since C++17.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
  // POSIX TZ rule: CET one hour east of UTC, with CEST from the last Sunday of March to the last
  // Sunday of October at 03:00. tzset makes the change take effect.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
}

ScratchDirectory::~ScratchDirectory() {
  // The previous working directory is restored before the folder is removed. Errors from the
  // removal are ignored so the destructor cannot throw.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
