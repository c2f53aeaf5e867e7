#include "platform/modal_dialog.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/end_signal_watch.h"

bool StartGtk() {
  // Once a signal came no dialog opens, and GTK needn't start for one.
  if (EndRequested()) return false;
  static const bool started = [] {
    // Programs put the watch in front of their handlers at start-up; any
    // other user of the dialogs gets it here.
    WatchEndSignals();
    // Number formats and file name sorting stay as the programs expect them.
    gtk_disable_setlocale();
    // Without a session bus the desktop's settings store warns at every write
    // of the file chooser's size: keep them in GLib's own file below
    // ~/.config instead.
    if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) g_setenv("GSETTINGS_BACKEND", "keyfile", FALSE);
    // The owners are X windows: a Wayland dialog could not be transient for them.
    gdk_set_allowed_backends("x11");
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  // Again: GTK's start takes a while.
  return started && !EndRequested();
}

namespace {

void KeepResponse(GtkDialog*, gint response, gpointer data) { *static_cast<gint*>(data) = response; }

// Without a window manager nobody else gives a new window the keyboard; with
// one, this asks it to. The window must be on screen for that.
gboolean TakeKeyboard(GtkWidget* dialog, GdkEvent*, gpointer) {
  gdk_window_focus(gtk_widget_get_window(dialog), GDK_CURRENT_TIME);
  return FALSE;
}

// The file chooser settles its size only as its parts are realized; realizing
// them before the window shows lets it be placed at the size it shows with.
void RealizeShownParts(GtkWidget* widget, gpointer) {
  if (!gtk_widget_get_visible(widget)) return;
  gtk_widget_realize(widget);
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), RealizeShownParts, nullptr);
}

// Asks for the dialog's client area to sit centred over the owner's, kept
// inside the owner's monitor. Static gravity makes a window manager place the
// client area itself there, not its frame.
void CentreOverOwner(GtkWindow* dialog, DialogOwner owner) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(dialog));
  Display* xDisplay = GDK_DISPLAY_XDISPLAY(display);
  XWindowAttributes ownerArea;
  int left = 0, top = 0;
  Window child;
  gdk_x11_display_error_trap_push(display);
  const bool found = XGetWindowAttributes(xDisplay, owner, &ownerArea) &&
                     XTranslateCoordinates(xDisplay, owner, ownerArea.root, 0, 0, &left, &top, &child);
  if (gdk_x11_display_error_trap_pop(display) != 0 || !found) return;

  int width = 0, height = 0;
  gtk_window_get_size(dialog, &width, &height);
  GdkRectangle screen;
  gdk_monitor_get_workarea(gdk_display_get_monitor_at_point(display, left + ownerArea.width / 2,
                                                            top + ownerArea.height / 2),
                           &screen);
  const int x = left + (ownerArea.width - width) / 2;
  const int y = top + (ownerArea.height - height) / 2;
  gtk_window_set_gravity(dialog, GDK_GRAVITY_STATIC);
  gtk_window_move(dialog, std::max(screen.x, std::min(x, screen.x + screen.width - width)),
                  std::max(screen.y, std::min(y, screen.y + screen.height - height)));
}

}  // namespace

int RunModalDialog(GtkWidget* dialog, DialogOwner owner, const std::function<bool(int)>& take,
                   const std::function<void()>& dropOwnerInput) {
  // A signal that came while the dialog was being made.
  if (EndRequested()) {
    gtk_widget_destroy(dialog);
    return GTK_RESPONSE_NONE;
  }
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_realize(dialog);
  gtk_container_forall(GTK_CONTAINER(dialog), RealizeShownParts, nullptr);
  GdkWindow* ownerWindow =
      owner ? gdk_x11_window_foreign_new_for_display(gtk_widget_get_display(dialog), owner) : nullptr;
  if (ownerWindow) {
    // Named before the window maps, so a window manager stacks it above its
    // owner from the start.
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), ownerWindow);
    CentreOverOwner(GTK_WINDOW(dialog), owner);
  }

  gint response = GTK_RESPONSE_NONE;
  g_signal_connect(dialog, "response", G_CALLBACK(KeepResponse), &response);
  // The close box answers like Cancel and leaves the window for us to destroy.
  g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
  g_signal_connect(dialog, "map-event", G_CALLBACK(TakeKeyboard), nullptr);
  gtk_widget_show(dialog);
  // The watch's pipe wakes the loop for a signal that comes while it waits.
  while (true) {
    while (response == GTK_RESPONSE_NONE && !EndRequested()) gtk_main_iteration();
    if (EndRequested()) {
      response = GTK_RESPONSE_NONE;
      break;
    }
    if (take(response)) break;
    response = GTK_RESPONSE_NONE;
  }
  gtk_widget_destroy(dialog);
  if (dropOwnerInput) dropOwnerInput();
  if (ownerWindow) {
    // The keyboard goes back to the owner, as when a dialog closes on a desktop.
    gdk_window_focus(ownerWindow, GDK_CURRENT_TIME);
    g_object_unref(ownerWindow);
  }
  // Let the server take the dialog down before the caller draws again.
  while (gtk_events_pending()) gtk_main_iteration();
  gdk_display_flush(gdk_display_get_default());
  return response;
}
