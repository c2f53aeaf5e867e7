#include "platform/window_icon.h"

// On Linux the running program's icon travels inside it as an embedded file,
// so the path only names whose icon is wanted.
std::shared_ptr<Image> LoadProgramIcon(std::string_view) {
  return LoadImage("incbin::icon.png", 0);
}
