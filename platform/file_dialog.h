#pragma once
// The open-file dialog both programs use.
#include <string>
#include <string_view>

// Filter text as the programs write it: groups separated by ";", each a
// description, ":" and extensions separated by ","; a group without ":" is a
// bare extension list shown as "Files". Returns FLTK's form of it: one
// "description<TAB>*.ext" or "description<TAB>*.{ext,ext}" line per group.
std::string ChooserFilter(std::string_view filter);

// Asks for one existing file, starting in startFolder. Returns its full path,
// or an empty text when the user cancels or names no existing file. The
// working directory is the same afterwards.
std::string AskOpenFile(const std::string& title, std::string_view filter,
                        const std::string& startFolder);
