#include "platform/file_dialog.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/modal_dialog.h"
#include "platform/program_folder.h"
#include "platform/text_value.h"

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

bool IsExistingFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

gboolean ListsFile(const GtkFileFilterInfo* info, gpointer group) {
  return info->display_name &&
         GroupListsFile(*static_cast<const FileTypeGroup*>(group), info->display_name);
}

}  // namespace

std::vector<FileTypeGroup> FileTypeGroups(std::string_view filter) {
  std::vector<FileTypeGroup> groups;
  for (std::string_view text : Split(filter, ';')) {
    const size_t colon = text.find(':');
    FileTypeGroup group;
    group.description = colon == std::string_view::npos ? "Files" : text.substr(0, colon);
    for (std::string_view extension :
         Split(colon == std::string_view::npos ? text : text.substr(colon + 1), ',')) {
      if (!extension.empty()) group.extensions.emplace_back(extension);
    }
    if (!group.extensions.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

bool GroupListsFile(const FileTypeGroup& group, std::string_view fileName) {
  const std::string name = LowerAscii(std::string(fileName));
  for (const std::string& extension : group.extensions) {
    const std::string ending = LowerAscii(extension);
    if (name.size() > ending.size() && name.ends_with(ending) &&
        name[name.size() - ending.size() - 1] == '.') {
      return true;
    }
  }
  return false;
}

std::string AskOpenFile(const std::string& title, std::string_view filter,
                        const std::string& startFolder, DialogOwner owner) {
  if (!StartGtk()) return {};
  const std::string workingFolder = WorkingFolder();
  // Without a title GTK names the dialog after the program.
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.empty() ? nullptr : title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
      GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Only the filter's own groups: no "all files" type of the toolkit's.
  const std::vector<FileTypeGroup> groups = FileTypeGroups(filter);
  for (const FileTypeGroup& group : groups) {
    GtkFileFilter* type = gtk_file_filter_new();
    gtk_file_filter_set_name(type, group.description.c_str());
    gtk_file_filter_add_custom(type, GTK_FILE_FILTER_DISPLAY_NAME, ListsFile,
                               const_cast<FileTypeGroup*>(&group), nullptr);
    gtk_file_chooser_add_filter(chooser, type);
    if (&group == &groups.front()) gtk_file_chooser_set_filter(chooser, type);
  }
  // Without a folder GTK opens in "Recently Used".
  gtk_file_chooser_set_current_folder(chooser, startFolder.c_str());

  std::string chosen;
  RunModalDialog(dialog, owner, [&](int response) {
    if (response != GTK_RESPONSE_ACCEPT) return true;
    gchar* name = gtk_file_chooser_get_filename(chooser);
    const std::string picked = name ? name : "";
    g_free(name);
    // Like a system dialog that asks for an existing file: a typed name that
    // is none keeps the dialog open.
    if (!IsExistingFile(picked)) return false;
    chosen = picked;
    return true;
  });
  if (!workingFolder.empty() && WorkingFolder() != workingFolder) {
    if (chdir(workingFolder.c_str()) != 0) chosen.clear();
  }
  if (chosen.empty()) return {};
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(chosen, error);
  return error ? std::string() : path.string();
}
