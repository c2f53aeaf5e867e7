#include "platform/end_signal_watch.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT};
struct sigaction programActions[std::size(kEndSignals)];
// A handler may do little more than write to a pipe; GLib's loop reads it.
int endPipe[2] = {-1, -1};
volatile sig_atomic_t endRequested = 0;

void OnEndSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  endRequested = 1;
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

EndSignalWatch::EndSignalWatch() {
  static_assert(std::size(kEndSignals) == kSignals);
  if (endPipe[0] < 0 && pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  source_ = g_unix_fd_add(endPipe[0], G_IO_IN, DrainEndPipe, nullptr);
  for (size_t i = 0; i < kSignals; ++i) {
    struct sigaction& program = programActions[i];
    if (sigaction(kEndSignals[i], nullptr, &program) != 0) continue;
    if (!(program.sa_flags & SA_SIGINFO) &&
        (program.sa_handler == SIG_DFL || program.sa_handler == SIG_IGN)) {
      continue;
    }
    struct sigaction ours {};
    ours.sa_sigaction = OnEndSignal;
    ours.sa_mask = program.sa_mask;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    installed_[i] = sigaction(kEndSignals[i], &ours, nullptr) == 0;
  }
}

EndSignalWatch::~EndSignalWatch() {
  for (size_t i = 0; i < kSignals; ++i) {
    if (installed_[i]) sigaction(kEndSignals[i], &programActions[i], nullptr);
  }
  if (source_) g_source_remove(source_);
}

bool EndSignalWatch::EndRequested() { return endRequested != 0; }
