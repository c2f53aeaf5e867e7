#include "platform/frame_pacer.h"

FramePacer StartFramePacer(int32_t hertz, int32_t now) {
  FramePacer pacer;
  pacer.hertz = hertz;
  pacer.period = 1000 / hertz;
  pacer.remainder = 1000 - pacer.period * hertz;
  pacer.next = static_cast<uint32_t>(now);
  return pacer;
}

int32_t NextFrameDelay(FramePacer& pacer, int32_t now) {
  pacer.next += pacer.period;
  pacer.acc += pacer.remainder;
  if (pacer.acc >= pacer.hertz) {
    pacer.acc -= pacer.hertz;
    pacer.next += 1;
  }
  // Compared as a difference so the wrap of the 32-bit clock does no harm.
  const auto ahead = static_cast<int32_t>(pacer.next - static_cast<uint32_t>(now));
  if (ahead > 0) return ahead;
  pacer.next = static_cast<uint32_t>(now);
  return 0;
}
