#pragma once
#include <cstdint>

// Milliseconds since the first reading, as a wrapping 32-bit count.
int32_t Millisecs();

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int32_t Millisecs() = 0;
};

class SystemClock final : public Clock {
 public:
  int32_t Millisecs() override;
};
