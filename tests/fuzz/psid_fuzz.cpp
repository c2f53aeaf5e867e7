// Arbitrary bytes as a PSID file, through the load, the init routine and a few
// play calls with their frames rendered, the way the player uses a tune.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tuneplayer/sid_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto machine = std::make_unique<SidMachine>();
  static int16_t frame[1764];
  SidMachine& m = *machine;
  m = SidMachine{};  // every load gets a new machine
  m.ResetMachine();
  uint16_t init, play;
  uint8_t currentSong, lastSong, speedFlags;
  char name[32], author[32], released[32];
  if (m.LoadPsid(data, static_cast<int32_t>(size), init, play, currentSong, lastSong, speedFlags, name, author,
                 released) == 0) {
    return 0;
  }
  int32_t sampleOutput = 0;
  // The smaller bound runs the same code as the init bound; mutated tunes
  // often loop forever, and the full init bound would starve the fuzzer.
  m.CallRoutine(init, currentSong, SidMachine::kPlayStepBound);
  for (int i = 0; i < 4; ++i) {
    m.CallRoutine(play, 0, SidMachine::kPlayStepBound);
    m.Render(frame, 1764, sampleOutput);
  }
  return 0;
}
