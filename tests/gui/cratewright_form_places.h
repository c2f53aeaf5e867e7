#pragma once
// Where the Cratewright GUI tests find the form's controls and windows.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gui_driver.h"

// Client-area places of the form's controls.
inline constexpr Point kTitleField{190, 13};
inline constexpr Point kYearField{105, 43};
inline constexpr Point kCompanyField{190, 71};
inline constexpr Point kCategoryList{190, 103};
inline constexpr Point kSubcategoryList{190, 133};
inline constexpr Point kTrainerField{105, 161};
inline constexpr Point kDisksField{105, 191};
inline constexpr Point kSongField{105, 221};
inline constexpr Point kCanvas{5, 240};
inline constexpr Point kAttachCover{55, 460};
inline constexpr Point kAttachSid{55, 490};
inline constexpr Point kAttachDisk1{55, 550};
inline constexpr Point kAttachDisk2{55, 580};
inline constexpr Point kAttachSnapshot{55, 610};
inline constexpr Point kCreateArchive{102, 640};
inline constexpr Point kResetAll{267, 640};

// Window names: the form, its file dialog (GTK names it after the program)
// and its message box.
inline const char* const kFormName = "^Cratewright 0\\.1$";
inline const char* const kDialogName = "^Cratewright$";
inline const char* const kMessageName = "^Tarnwick Application$";

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
