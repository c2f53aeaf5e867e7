#pragma once
// SIGTERM and SIGINT while a dialog runs GLib's main loop: the program's own
// handler for them still runs (it queues the program's quit, as without a
// dialog), and the dialog learns of the request so it can close at once.
#include <glib.h>

#include <cstddef>

// For as long as it lives, a handler of ours stands in front of the program's
// handler for each of the two signals: it notes the request, wakes GLib's
// main loop and calls the program's handler. A signal the program leaves at
// its default still ends the process, and an ignored one stays ignored.
class EndSignalWatch {
 public:
  EndSignalWatch();
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;

  // Whether either signal came while a watch stood, now or earlier in the
  // process: the program is on its way out.
  static bool EndRequested();

 private:
  static constexpr size_t kSignals = 2;
  bool installed_[kSignals] = {};
  guint source_ = 0;
};
