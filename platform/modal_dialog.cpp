#include "platform/modal_dialog.h"

#include <gdk/gdkx.h>

bool StartGtk() {
  static const bool started = [] {
    // Number formats and file name sorting stay as the programs expect them.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return started;
}

namespace {

void KeepResponse(GtkDialog*, gint response, gpointer data) { *static_cast<gint*>(data) = response; }

}  // namespace

int RunModalDialog(GtkWidget* dialog, DialogOwner owner, const std::function<bool(int)>& take) {
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_realize(dialog);
  GdkWindow* ownerWindow = owner ? gdk_window_foreign_new(owner) : nullptr;
  // Named before the window maps, so the window manager stacks it above its
  // owner from the start.
  if (ownerWindow) gdk_window_set_transient_for(gtk_widget_get_window(dialog), ownerWindow);

  gint response = GTK_RESPONSE_NONE;
  g_signal_connect(dialog, "response", G_CALLBACK(KeepResponse), &response);
  // The close box answers like Cancel and leaves the window for us to destroy.
  g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
  // Without a window manager nobody else gives the dialog the keyboard.
  gtk_window_present(GTK_WINDOW(dialog));
  while (true) {
    while (response == GTK_RESPONSE_NONE) gtk_main_iteration();
    if (take(response)) break;
    response = GTK_RESPONSE_NONE;
  }
  gtk_widget_destroy(dialog);
  if (ownerWindow) {
    // The keyboard goes back to the owner, as when a dialog closes on a desktop.
    gdk_window_focus(ownerWindow, GDK_CURRENT_TIME);
    g_object_unref(ownerWindow);
  }
  // Let the server take the dialog down before the caller draws again.
  while (gtk_events_pending()) gtk_main_iteration();
  gdk_flush();
  return response;
}
