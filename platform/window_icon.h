#pragma once
// The program's own icon: the picture embedded in the executable as
// "icon.png". Both programs set it on their windows.
#include <memory>
#include <string_view>

#include "platform/image.h"

// exePath names the running program; its icon is the one embedded in it.
// Null when the program carries no icon.
std::shared_ptr<Image> LoadProgramIcon(std::string_view exePath);
