#include "platform/file_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/program_folder.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string ChooserFilter(std::string_view filter) {
  std::string result;
  for (std::string_view group : Split(filter, ';')) {
    if (group.empty()) continue;
    size_t colon = group.find(':');
    std::string_view description = colon == std::string_view::npos ? "Files" : group.substr(0, colon);
    std::string_view extensions = colon == std::string_view::npos ? group : group.substr(colon + 1);
    std::string pattern;
    int count = 0;
    for (std::string_view extension : Split(extensions, ',')) {
      if (extension.empty()) continue;
      if (count++) pattern += ',';
      pattern += extension;
    }
    if (count == 0) continue;
    if (!result.empty()) result += '\n';
    result.append(description).append("\t*.");
    result += count > 1 ? "{" + pattern + "}" : pattern;
  }
  return result;
}

std::string AskOpenFile(const std::string& title, std::string_view filter,
                        const std::string& startFolder) {
  std::string workingFolder = WorkingFolder();
  std::string chosen;
  {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_FILE);
    // An empty title leaves the toolkit's own ("Open").
    if (!title.empty()) chooser.title(title.c_str());
    chooser.filter(ChooserFilter(filter).c_str());
    // Without a folder GTK's chooser opens in "Recently Used".
    chooser.directory(startFolder.c_str());
    if (chooser.show() == 0 && chooser.filename()) chosen = chooser.filename();
  }
  // Let the toolkit take the dialog window down before the caller draws again.
  Fl::check();
  if (!workingFolder.empty() && WorkingFolder() != workingFolder) {
    if (chdir(workingFolder.c_str()) != 0) chosen.clear();
  }
  if (chosen.empty()) return {};

  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(chosen, error);
  // A typed name need not exist; only an existing file is a choice.
  if (error || !std::filesystem::is_regular_file(path, error)) return {};
  return path.string();
}
