#include "platform/fatal_error.h"

#include <unistd.h>

#include <cstdio>

[[noreturn]] void FatalError(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(nullptr);
  // No destructors or exit handlers: the audio thread may still be feeding the
  // player, and tearing the player down under it would be worse than leaving.
  _exit(-1);
}
