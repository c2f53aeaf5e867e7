#include "platform/file_dialog.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_type_groups.h"
#include "platform/modal_dialog.h"
#include "platform/program_folder.h"

namespace {

bool IsExistingFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

gboolean ListsFile(const GtkFileFilterInfo* info, gpointer group) {
  return info->display_name &&
         GroupListsFile(*static_cast<const FileTypeGroup*>(group), info->display_name);
}

void DeleteGroup(gpointer group) { delete static_cast<FileTypeGroup*>(group); }

}  // namespace

std::string AskOpenFile(const std::string& title, std::string_view filter,
                        const std::string& startFolder, DialogOwner owner,
                        const std::function<void()>& dropOwnerInput) {
  if (!StartGtk()) return {};
  const std::string workingFolder = WorkingFolder();
  // Without a title GTK names the dialog after the program.
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.empty() ? nullptr : title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Only the filter's own groups: no "all files" type of the toolkit's.
  bool first = true;
  for (FileTypeGroup& group : FileTypeGroups(filter)) {
    GtkFileFilter* type = gtk_file_filter_new();
    gtk_file_filter_set_name(type, group.description.c_str());
    // Each file type owns its group: GTK may keep the type past this call.
    gtk_file_filter_add_custom(type, GTK_FILE_FILTER_DISPLAY_NAME, ListsFile,
                               new FileTypeGroup(std::move(group)), DeleteGroup);
    gtk_file_chooser_add_filter(chooser, type);
    if (first) gtk_file_chooser_set_filter(chooser, type);
    first = false;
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
  }, dropOwnerInput);
  if (!workingFolder.empty() && WorkingFolder() != workingFolder) {
    if (chdir(workingFolder.c_str()) != 0) chosen.clear();
  }
  if (chosen.empty()) return {};
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(chosen, error);
  return error ? std::string() : path.string();
}
