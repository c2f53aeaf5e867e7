#include "platform/clock.h"

#include <chrono>

// Counted from the first reading, so the 32-bit count is far from wrapping
// in any realistic run.
int32_t Millisecs() {
  static const auto start = std::chrono::steady_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

int32_t SystemClock::Millisecs() { return ::Millisecs(); }
