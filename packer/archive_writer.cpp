#include "packer/archive_writer.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "packer/game_settings.h"
#include "platform/latin1.h"
#include "platform/text_value.h"
#include "platform/zip_writer.h"

namespace {

// The title names files here and entries in the archive; a separator or NUL
// would leave the folder it is meant for.
bool IsUsableTitle(const std::string& title) {
  return title.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Indices of the attached disks that the disk rule packs: both with a disks
// value above 1, else disk 1 alone.
std::vector<size_t> PackedDisks(const GameEntry& entry) {
  const size_t count = IntegerValue(entry.disks) > 1 ? entry.diskPaths.size() : 1;
  std::vector<size_t> packed;
  for (size_t i = 0; i < count; ++i) {
    if (!entry.diskPaths[i].empty()) packed.push_back(i);
  }
  return packed;
}

// What the user is told when a text the archive stores, in the settings or in
// an entry name, holds a character that one byte cannot (it would be stored as
// another): the first such text in settings-line order, then the disk
// extensions. Empty when all fit.
std::string UnstorableText(const GameEntry& entry) {
  std::vector<std::pair<std::string, std::string>> texts;  // what the user calls it, the text
  for (const TextSetting& setting : kTextSettings) {
    texts.emplace_back(setting.field, entry.*setting.text);
  }
  for (const size_t disk : PackedDisks(entry)) {
    texts.emplace_back("extension of disk file " + std::to_string(disk + 1),
                       FileExtension(entry.diskPaths[disk]));
  }
  for (const auto& [field, text] : texts) {
    const std::string letter = FirstBeyondLatin1(text);
    if (!letter.empty()) {
      return "The " + field + " \"" + text + "\" holds \"" + letter +
             "\", which a game archive cannot store.";
    }
  }
  return "";
}

// Writes the bytes to a new file of a unique name in the working directory
// and returns its path, or "" when it cannot be written. A file named after
// the title could be the user's own, even one attached to this very archive.
std::string WriteTemporaryFile(const std::string& bytes) {
  std::string path = "./cratewright-settings-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) return "";
  FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    std::remove(path.c_str());
    return "";
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return path;
  std::remove(path.c_str());
  return "";
}

// The path as the user reads it: every "./" left out.
std::string ShownPath(std::string path) {
  for (size_t at = path.find("./"); at != std::string::npos; at = path.find("./", at)) {
    path.erase(at, 2);
  }
  return path;
}

}  // namespace

std::string FileExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return "";
  return path.substr(dot + 1);
}

std::vector<ArchiveEntry> DiskEntries(const GameEntry& entry) {
  const bool numbered = IntegerValue(entry.disks) > 1;
  std::vector<ArchiveEntry> disks;
  for (const size_t i : PackedDisks(entry)) {
    const std::string& path = entry.diskPaths[i];
    disks.push_back({path, numbered ? entry.title + " [" + std::to_string(i + 1) + "]." +
                                          LowerLatin1(FileExtension(path))
                                    : entry.title + "." + FileExtension(path)});
  }
  return disks;
}

std::vector<ArchiveEntry> ArchiveEntries(const GameEntry& entry, const std::string& settingsSource) {
  std::vector<ArchiveEntry> entries{{settingsSource, entry.title + ".ini"}};
  for (ArchiveEntry& disk : DiskEntries(entry)) entries.push_back(std::move(disk));
  const ArchiveEntry optional[] = {
      {entry.snapshotPath, entry.title + ".vsf"},
      {entry.coverPath, entry.title + ".png"},
      {entry.sidPath, entry.title + ".sid"},  // a ".psid" file too
  };
  for (const ArchiveEntry& file : optional) {
    if (!file.sourcePath.empty()) entries.push_back(file);
  }
  return entries;
}

std::string ArchivePath(const GameEntry& entry) {
  return "./games/" + entry.category + "/" + entry.subcategory + "/" + entry.title + ".zip";
}

void CreateGameArchive(const GameEntry& entry, MessageSink& messages) {
  // Before anything is written, so a refused press leaves nothing behind.
  if (const std::string refusal = UnstorableText(entry); !refusal.empty()) {
    messages.ShowMessage(refusal);
    return;
  }
  if (!IsUsableTitle(entry.title)) {
    messages.ShowMessage("The title \"" + entry.title +
                         "\" cannot be used as a file name: it must not contain \"/\" or \"\\\".");
    return;
  }

  const std::string settingsPath = WriteTemporaryFile(GameSettingsText(entry));
  if (settingsPath.empty()) {
    messages.ShowMessage(
        "The temporary settings file could not be created in the program's folder, so no package was "
        "written.");
    return;
  }

  // Every missing level, so a fresh machine without ./games/ works too.
  std::error_code ignored;  // a folder that cannot be made shows when the archive is opened
  std::filesystem::create_directories("./games/" + entry.category + "/" + entry.subcategory, ignored);

  const std::string archivePath = ArchivePath(entry);
  ZipWriter writer;
  if (!writer.OpenZip(archivePath)) {
    std::remove(settingsPath.c_str());
    messages.ShowMessage("Package " + ShownPath(archivePath) + " could not be created.");
    return;
  }

  std::vector<std::string> unreadable;
  for (const ArchiveEntry& file : ArchiveEntries(entry, settingsPath)) {
    if (!writer.AddFileToDest(file.sourcePath, file.entryName)) unreadable.push_back(file.sourcePath);
  }
  const bool closed = writer.CloseZip("");
  std::remove(settingsPath.c_str());

  if (!closed) {
    // A write failed part way: what is on disk is no archive the loader could open.
    std::remove(archivePath.c_str());
    messages.ShowMessage("Package " + ShownPath(archivePath) + " could not be created.");
    return;
  }
  if (!unreadable.empty()) {
    std::string text = "These attached files could not be read and were left out of the package:";
    for (const std::string& path : unreadable) text += "\n" + path;
    messages.ShowMessage(text);
  }
  messages.ShowMessage("Package " + ShownPath(archivePath) + " has been created.");
}
