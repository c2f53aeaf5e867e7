#pragma once
#include <memory>

#include "tuneplayer/sid_machine.h"

// A machine in the state a reset leaves it: rates computed, memory zero,
// volume 15 written straight into the SID state (memory at $D418 stays 0).
// Heap-allocated: the record holds the whole 64 KB address space.
inline std::unique_ptr<SidMachine> FreshMachine() {
  auto m = std::make_unique<SidMachine>();
  m->SetMixFrequency(44100);
  m->WriteSidRegister(24, 15);
  return m;
}
