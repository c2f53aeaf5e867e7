/*
 * Writes each diagnostic line to standard output, flushed at once.
 */
#include "platform/console.h"

#include <cstdio>

void WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
