#pragma once
// The emulated machine a tune runs in: a 6502 over a flat 64 KB RAM, the SID's
// three voices, filter and volume, and a 4-bit sample channel. One plain
// record; the bus, the synthesis, the processor and the PSID loader are
// functions over it (the bus's plain RAM path below, the rest in sid_bus.cpp,
// sid_synthesis.cpp, cpu6502.cpp, psid.cpp).
#include <cstdint>

struct SidVoiceRegs {
  uint16_t frequency;
  uint16_t pulseWidth;
  uint8_t control;
  uint8_t attackDecay;
  uint8_t sustainRelease;
};

struct SidOscillator {
  // Derived from the register shadow at the start of every Render call.
  uint32_t step;
  uint32_t pulseLevel;
  uint8_t control;
  uint8_t filtered;
  int32_t attack;
  int32_t decay;
  int32_t sustain;
  int32_t release;
  // Persistent from value to value.
  uint32_t phase;
  int32_t envelope;
  uint8_t envelopePhase;  // 0 attack, 1 decay, 2 sustain, 3 release
  uint32_t noiseClock;
  uint32_t noiseShift;
  uint8_t noiseOutput;
};

struct SidFilter {
  // Derived from registers 21-24 at the start of every Render call.
  int32_t coefficient;
  uint8_t lowOn;
  uint8_t bandOn;
  uint8_t highOn;
  uint8_t voice3On;
  int32_t volume;
  int32_t damping;
  // Integrators, persistent.
  int32_t band;
  int32_t low;
};

struct SidMachine {
  int32_t mixFrequency;
  uint32_t freqMul;
  uint32_t filterMul;
  int32_t attackRate[16];
  int32_t decayReleaseRate[16];
  SidVoiceRegs voiceRegs[3];
  uint8_t cutoffLow;
  uint8_t cutoffHigh;
  uint8_t resonanceRouting;
  uint8_t modeVolume;
  SidOscillator osc[3];
  SidFilter filter;
  uint8_t memory[65536];
  int32_t sampleActive;
  int32_t samplePos;
  int32_t sampleStart;
  int32_t sampleEnd;
  int32_t sampleRepeatAddr;
  int32_t sampleClock;
  int32_t samplePeriod;
  int32_t sampleRepeats;
  int32_t sampleOrder;
  int32_t sampleNibble;
  int32_t latchPeriod;
  int32_t latchOrder;
  int32_t latchStart;
  int32_t latchEnd;
  int32_t latchRepeats;
  int32_t latchRepeatAddr;
  uint8_t operandValue;
  uint16_t workWord;
  uint8_t A, X, Y;
  uint8_t S;
  uint8_t P;
  uint16_t PC;
  // Render's scratch for one block: direct sums, filter inputs, and the
  // phases of a voice that another syncs to or rings with. Kept here, not on
  // the stack: the audio thread's stack is small.
  static constexpr int32_t kRenderBlock = 2048;
  int32_t directSum[kRenderBlock];
  int32_t filterInput[kRenderBlock];
  uint32_t phaseHistory[2][kRenderBlock + 1];

  // Memory bus. Plain RAM is handled here, inline for the processor; writes
  // into the SID window take the slow path in sid_bus.cpp.
  static constexpr uint32_t kCiaInterruptControl = 0xDD0D;
  static constexpr uint32_t kSidBase = 0xD400;
  static constexpr uint32_t kSidWindowSize = 0x400;  // $D400-$D7FF
  uint8_t ReadMemory(uint32_t address) {
    address &= 0xFFFF;
    // Tunes poll $DD0D to acknowledge an interrupt; reading it must clear it.
    if (address == kCiaInterruptControl) memory[address] = 0;
    return memory[address];
  }
  void WriteMemory(uint32_t address, uint32_t value) {
    address &= 0xFFFF;
    memory[address] = static_cast<uint8_t>(value);
    if (address - kSidBase < kSidWindowSize) WriteSidWindow(address, static_cast<uint8_t>(value));
  }
  void WriteSidWindow(uint32_t address, uint8_t byte);
  void WriteSidRegister(uint32_t reg, uint8_t value);

  // Synthesis (sid_synthesis.cpp). sampleOutput is the sample channel's output
  // value; it lives outside the machine because it outlasts machine replacement.
  void SetMixFrequency(int32_t frequency);
  void Render(int16_t* out, int32_t count, int32_t& sampleOutput);

  // Processor (cpu6502.cpp). CallRoutine runs until PC reaches $0000 or
  // maxSteps instructions have run, and says how many ran and whether the
  // routine ended by itself (false when the bound cut it off). Init routines
  // may run for millions of instructions; a play routine needs a few thousand
  // per frame (a real C64 frame holds under 10,000), and the stream callback
  // bounds each play call by kPlayStepBound and all those of one request by
  // a budget (sid_player.cpp).
  static constexpr uint32_t kInitStepBound = 20'000'000;
  static constexpr uint32_t kPlayStepBound = 200'000;
  struct RoutineRun {
    uint32_t steps;
    bool ended;
    explicit operator bool() const { return ended; }  // the routine ended by itself
  };
  void ResetMachine();
  void ResetCpu();
  void Step();
  RoutineRun CallRoutine(uint16_t address, uint8_t a, uint32_t maxSteps = kInitStepBound);
  // Operand paths of Step, by addressing mode number.
  uint8_t ReadOperand(uint8_t mode);
  void WriteBackOperand(uint8_t mode, uint8_t value);
  void StoreOperand(uint8_t mode, uint8_t value);
  void Branch(bool condition);

  // PSID loading (psid.cpp). Returns the load address, 0 when refused.
  uint16_t LoadPsid(const uint8_t* data, int32_t length, uint16_t& initAddress, uint16_t& playAddress,
                    uint8_t& currentSong, uint8_t& lastSong, uint8_t& speedFlags, char (&name)[32],
                    char (&author)[32], char (&released)[32]);
  uint16_t LoadMemoryImage(const uint8_t* data, uint16_t size, uint16_t& initAddress, uint16_t& playAddress,
                           uint8_t& currentSong, uint8_t& lastSong, uint8_t& speedFlags);
};
