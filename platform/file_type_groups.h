#pragma once
// The file types an open-file dialog offers, read from the filter text the
// programs write; no toolkit behind it.
#include <string>
#include <string_view>
#include <vector>

// One file type the dialog offers: its name and the extensions it lists.
struct FileTypeGroup {
  std::string description;
  std::vector<std::string> extensions;
  bool operator==(const FileTypeGroup&) const = default;
};

// Filter text as the programs write it: groups separated by ";", each a
// description, ":" and extensions separated by ","; a group without ":" is a
// bare extension list named "Files". Groups without extensions are left out.
std::vector<FileTypeGroup> FileTypeGroups(std::string_view filter);

// Whether the group lists the file: its name ends in "." and one of the
// extensions, in any letter case.
bool GroupListsFile(const FileTypeGroup& group, std::string_view fileName);
