#pragma once
// A modal information box with an OK button, captioned with the program's
// title, kept above its owner and always on top; returns once the user
// closed it. The text shows exactly as given.
#include <functional>
#include <string_view>

#include "platform/dialog_owner.h"

// dropOwnerInput runs as the box closes, before the owner has the keyboard
// again: see RunModalDialog.
void ShowInformationBox(std::string_view caption, std::string_view text, DialogOwner owner = 0,
                        const std::function<void()>& dropOwnerInput = {});
