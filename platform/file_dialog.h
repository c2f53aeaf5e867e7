#pragma once
// The open-file dialog both programs use: GTK's file chooser.
#include <functional>
#include <string>
#include <string_view>

#include "platform/dialog_owner.h"

// Asks for one existing file, starting in startFolder, offering the filter's
// file types (see file_type_groups.h) with the first one chosen. The dialog
// stays open on a name that is no existing file. Returns the file's full
// path, or an empty text when the user cancels. The working directory is the
// same afterwards. dropOwnerInput runs as the dialog closes, before the owner
// has the keyboard again: see RunModalDialog.
std::string AskOpenFile(const std::string& title, std::string_view filter,
                        const std::string& startFolder, DialogOwner owner = 0,
                        const std::function<void()>& dropOwnerInput = {});
