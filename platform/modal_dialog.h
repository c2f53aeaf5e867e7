#pragma once
// GTK dialogs as both programs show them: transient for the owner window,
// modal, given the keyboard, and run until a response the caller takes.
#include <gtk/gtk.h>

#include <functional>

#include "platform/dialog_owner.h"

// Starts GTK once, leaving the process locale alone; false without a display.
bool StartGtk();

// Shows the dialog over its owner and waits for a response that `take`
// accepts; one it refuses leaves the dialog open. Destroys the dialog and
// returns the response taken.
int RunModalDialog(GtkWidget* dialog, DialogOwner owner, const std::function<bool(int)>& take);
