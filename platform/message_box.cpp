#include "platform/message_box.h"

#include <string>

#include "platform/modal_dialog.h"

void ShowInformationBox(std::string_view caption, std::string_view text, DialogOwner owner) {
  if (!StartGtk()) return;
  // Plain text, not markup: every character shows as it is.
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                          GTK_BUTTONS_OK, "%s", std::string(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), std::string(caption).c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  RunModalDialog(box, owner, [](int) { return true; });
}
