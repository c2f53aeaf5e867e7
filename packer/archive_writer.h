#pragma once
// Writes one game archive for a press of "Create Game Archive":
// ./games/<category>/<subcategory>/<title>.zip with the settings entry, the
// disk images, the snapshot, the cover and the tune, all named after the title.
#include <string>
#include <vector>

#include "packer/game_entry.h"
#include "packer/message_sink.h"

struct ArchiveEntry {
  std::string sourcePath;  // file packed
  std::string entryName;   // name inside the archive, UTF-8
};

// Text after the last "." of a path; empty when there is none or a folder
// separator follows it.
std::string FileExtension(const std::string& path);

// The disk entries: with a disks value above 1 both attached disks as
// "<title> [n].<ext>" with the extension lower-cased, otherwise disk 1 alone
// as "<title>.<ext>" with the extension as attached.
std::vector<ArchiveEntry> DiskEntries(const GameEntry& entry);

// Every entry in archive order; the settings entry "<title>.ini" is packed
// from settingsSource, the temporary file the settings were written to.
std::vector<ArchiveEntry> ArchiveEntries(const GameEntry& entry, const std::string& settingsSource);

// "./games/" + category + "/" + subcategory + "/" + title + ".zip".
std::string ArchivePath(const GameEntry& entry);

// Writes the archive relative to the working directory and tells the user
// the outcome through messages. Leaves entry unchanged.
void CreateGameArchive(const GameEntry& entry, MessageSink& messages);
