#pragma once
// GTK dialogs as both programs show them: transient for the owner window,
// modal, centred over it, given the keyboard, and run until a response the
// caller takes.
#include <gtk/gtk.h>

#include <functional>

#include "platform/dialog_owner.h"

// Starts GTK once on its X11 backend, leaving the process locale alone, with
// the watch of end_signal_watch.h in front of the program's signal handlers.
// False without a display, or once SIGTERM or SIGINT came: no dialog opens
// then.
bool StartGtk();

// Shows the dialog over its owner and waits for a response that `take`
// accepts; one it refuses leaves the dialog open. Destroys the dialog, calls
// dropOwnerInput (the owner's toolkit drops what reached the owner while the
// dialog was open), then hands the keyboard back to the owner and returns
// the response taken. In that order, no key or click that comes once the
// owner has the keyboard again is dropped.
//
// SIGTERM and SIGINT still reach the program's own handlers while the dialog
// is open or being made, and they also close it as GTK_RESPONSE_NONE without
// asking `take`, so the program gets to its quit at once. From then on no
// dialog shows: each returns GTK_RESPONSE_NONE straight away.
int RunModalDialog(GtkWidget* dialog, DialogOwner owner, const std::function<bool(int)>& take,
                   const std::function<void()>& dropOwnerInput = {});
