#pragma once
// SIGTERM and SIGINT for the dialogs. A handler of ours stands in front of
// the program's own handler for each, from start-up to the end of the
// process: it notes the request, wakes GLib's main loop and calls the
// program's handler, which queues the program's quit as without a dialog.
// So a dialog open or being made when a signal comes closes at once, and none
// opens afterwards.

// Puts the watch in front of the program's current handlers. Call it from
// the main thread once they are in place and before any dialog can be asked
// for: a signal that came earlier reached the program alone. A watch that
// stands stays as it is; one that the program replaced since goes in front
// of the new handler. A signal left at its default still ends the process,
// and an ignored one stays ignored.
void WatchEndSignals();

// Whether either signal came while the watch stood: the program is on its
// way out. Safe from any thread.
bool EndRequested();
