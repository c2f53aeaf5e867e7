#include "platform/message_box.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <string>

void ShowInformationBox(std::string_view caption, std::string_view text) {
  const std::string title(caption);
  fl_message_title(title.c_str());
  fl_close = "OK";
  fl_message("%s", std::string(text).c_str());
  // The box is hidden on FLTK's own X connection; without a flush the unmap
  // waits there until FLTK is next called, and the box stays on screen.
  Fl::flush();
}
