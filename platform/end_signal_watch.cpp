#include "platform/end_signal_watch.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT};
// Each is written before the watch goes in front of it, never while it stands.
struct sigaction programActions[std::size(kEndSignals)];
// A handler may do little more than write to a pipe; GLib's loop reads it.
int endPipe[2] = {-1, -1};
std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch a lock-free flag");

// A program handler that puts itself back when called (SDL's does) takes the
// watch down from then on; the request it came for is noted by then, for good.
void OnEndSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  endRequested = true;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(endPipe[1], &byte, 1);
  for (size_t i = 0; i < std::size(kEndSignals); ++i) {
    if (kEndSignals[i] != signal) continue;
    const struct sigaction& program = programActions[i];
    if (program.sa_flags & SA_SIGINFO) {
      program.sa_sigaction(signal, info, context);
    } else {
      program.sa_handler(signal);
    }
  }
  errno = savedErrno;
}

// The loop has woken up, which is all the byte was for.
gboolean DrainEndPipe(gint fd, GIOCondition, gpointer) {
  char bytes[16];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

void WatchEndSignals() {
  // Without the pipe the flag still stands; an open dialog then sees it at
  // its next event.
  if (endPipe[0] < 0 && pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    g_unix_fd_add(endPipe[0], G_IO_IN, DrainEndPipe, nullptr);
  }
  for (size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction current;
    if (sigaction(kEndSignals[i], nullptr, &current) != 0) continue;
    // Taken for the program's, the watch would call itself for ever.
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == OnEndSignal) continue;
    if (!(current.sa_flags & SA_SIGINFO) &&
        (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)) {
      continue;
    }
    programActions[i] = current;
    struct sigaction ours {};
    ours.sa_sigaction = OnEndSignal;
    ours.sa_mask = current.sa_mask;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(kEndSignals[i], &ours, nullptr);
  }
}

bool EndRequested() { return endRequested; }
