#pragma once
// Paces presented frames to a refresh rate by sleeping: a whole-millisecond
// period plus the remainder spread over the frames, so 60 frames take exactly
// 1000 ms. A late frame is not made up.
#include <cstdint>

struct FramePacer {
  int32_t period = 0;
  int32_t remainder = 0;
  int32_t hertz = 0;
  int32_t acc = 0;
  uint32_t next = 0;  // due time, wrapping with the clock
};

FramePacer StartFramePacer(int32_t hertz, int32_t now);
// Advances to the next frame's due time; returns how many ms to sleep first.
int32_t NextFrameDelay(FramePacer& pacer, int32_t now);
