#include "platform/message_box.h"

#include <string>

#include "platform/modal_dialog.h"

void ShowInformationBox(std::string_view caption, std::string_view text, DialogOwner owner,
                        const std::function<void()>& dropOwnerInput) {
  if (!StartGtk()) return;
  // Plain text, not markup: every character shows as it is.
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                          GTK_BUTTONS_OK, "%s", std::string(text).c_str());
  // GTK 3 no longer draws an icon for the message type; giving the box its
  // image is the one way left to show the information icon. That makes the
  // type "other", so the type is set again for the box's role and style.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-information", GTK_ICON_SIZE_DIALOG);
  gtk_widget_show(icon);
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_set(box, "message-type", GTK_MESSAGE_INFO, nullptr);
  gtk_window_set_title(GTK_WINDOW(box), std::string(caption).c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  RunModalDialog(box, owner, [](int) { return true; }, dropOwnerInput);
}
