#pragma once
// The open-file dialog both programs use: GTK's file chooser.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_owner.h"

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

// Asks for one existing file, starting in startFolder, with the filter's first
// group chosen. The dialog stays open on a name that is no existing file.
// Returns the file's full path, or an empty text when the user cancels. The
// working directory is the same afterwards.
std::string AskOpenFile(const std::string& title, std::string_view filter,
                        const std::string& startFolder, DialogOwner owner = 0);
