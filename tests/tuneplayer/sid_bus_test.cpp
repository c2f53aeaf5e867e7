/*
 * Checks SidMachine's memory bus. ReadMemory and WriteMemory wrap addresses to 16 bits, and a read
 * of $DD0D clears it. Writes from $D400 to $D7FF land in memory and, repeating every 32 bytes, are
 * decoded into SID register fields. A few exact addresses instead feed the sample latches and the
 * trigger at $D41D. Snapshot compares the whole object byte for byte, to show that a write changed
 * nothing else.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/tuneplayer/fresh_machine.h"

namespace {

// The raw bytes include the memory array, so two equal snapshots mean that no field changed.
std::vector<uint8_t> Snapshot(const SidMachine& m) {
  std::vector<uint8_t> bytes(sizeof m);
  std::memcpy(bytes.data(), &m, sizeof m);
  return bytes;
}

// The volume of 15 lives only in modeVolume: WriteSidRegister set it and left $D418 in memory at
// 0.
TEST(SidBus, ResetMachineReadsZeroEverywhere) {
  auto m = FreshMachine();
  for (uint32_t a = 0; a < 65536; ++a) ASSERT_EQ(m->ReadMemory(a), 0) << a;
  EXPECT_EQ(m->modeVolume, 15);
}

// 0x11234 wraps to $1234 and 0x1AB keeps only its low byte, 0xAB. The read at 0x21234 wraps to the
// same cell.
TEST(SidBus, ReadBackAfterWrite) {
  struct Case {
    uint32_t writeAddress;
    uint32_t value;
    uint32_t readAddress;
    uint8_t expected;
  } cases[] = {
      {0xDD0D, 5, 0xDD0D, 0},           // reading $DD0D always clears it
      {0xD41B, 5, 0xD41B, 5},           // SID read-only registers are plain RAM
      {0xD418, 0x1F, 0xD418, 0x1F},     // register writes land in memory too
      {0x11234, 0x1AB, 0x1234, 0xAB},   // address wraps, low byte of the value
      {0x1234, 0x77, 0x21234, 0x77},    // reads wrap as well
      {0xFFFF, 0x42, 0xFFFF, 0x42},
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    m->WriteMemory(c.writeAddress, c.value);
    EXPECT_EQ(m->ReadMemory(c.readAddress), c.expected) << std::hex << c.writeAddress;
  }
}

// Only ReadMemory clears $DD0D; a direct write to the array keeps its value until such a read.
TEST(SidBus, DirectMemoryAtDd0dIsClearedOnlyByBusReads) {
  auto m = FreshMachine();
  m->memory[0xDD0D] = 0x81;
  EXPECT_EQ(m->memory[0xDD0D], 0x81);
  EXPECT_EQ(m->ReadMemory(0xDD0D), 0);
  EXPECT_EQ(m->memory[0xDD0D], 0);
}

// The register is the offset from $D400 modulo 32. $D7E8 is offset 1000, which leaves 8, the high
// byte of voice 1's frequency, so 0x34 reads as 0x3400. $D438 leaves 24, the volume.
TEST(SidBus, SidWindowMirrorsEvery32Bytes) {
  struct Case {
    uint32_t address;
    uint8_t value;
    int (*field)(const SidMachine&);
    int expected;
  } cases[] = {
      {0xD420, 0x12, [](const SidMachine& m) { return int(m.voiceRegs[0].frequency); }, 0x0012},
      {0xD438, 0x8F, [](const SidMachine& m) { return int(m.modeVolume); }, 0x8F},
      {0xD7E8, 0x34, [](const SidMachine& m) { return int(m.voiceRegs[1].frequency); }, 0x3400},
      {0xD7F5, 0x07, [](const SidMachine& m) { return int(m.cutoffLow); }, 0x07},
      {0xD412, 0x41, [](const SidMachine& m) { return int(m.voiceRegs[2].control); }, 0x41},
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    m->WriteMemory(c.address, c.value);
    EXPECT_EQ(c.field(*m), c.expected) << std::hex << c.address;
  }
}

// The latches are preset so that any reset of them would show. Each written byte is set back to 0,
// so any difference left is a decoded side effect.
TEST(SidBus, WritesThatOnlyReachMemory) {
  // $D51D mirrors the trigger but is not it; $D43C is register 28; $D800 is
  // past the window; $D3FF is before it.
  for (uint32_t address : {0xD51Du, 0xD43Cu, 0xD800u, 0xD3FFu, 0xD419u}) {
    auto m = FreshMachine();
    m->latchStart = 0x1234;
    m->latchRepeats = 3;
    const std::vector<uint8_t> before = Snapshot(*m);
    m->WriteMemory(address, 0xFF);
    EXPECT_EQ(m->memory[address], 0xFF);
    m->memory[address] = 0;
    EXPECT_EQ(Snapshot(*m), before) << std::hex << address;
  }
}

// The snapshot includes memory, so this also shows that WriteSidRegister never touches memory.
TEST(SidBus, RegistersAbove24AreIgnored) {
  auto m = FreshMachine();
  const std::vector<uint8_t> before = Snapshot(*m);
  for (uint32_t reg = 25; reg < 32; ++reg) m->WriteSidRegister(reg, 0xFF);
  m->WriteSidRegister(1000, 0xFF);
  EXPECT_EQ(Snapshot(*m), before);
}

// Voices take 7 registers each, so register 9 is voice 1's pulse width. The first register of a
// pair replaces only the low byte and the second only the high byte: 0xAB into register 0 gives
// 0xFFAB.
TEST(SidBus, RegisterDecoding) {
  struct Case {
    uint32_t reg;
    int (*field)(const SidMachine&);
    int expected;  // after writing 0xAB over a field preset to all ones
  } cases[] = {
      {0, [](const SidMachine& m) { return int(m.voiceRegs[0].frequency); }, 0xFFAB},
      {1, [](const SidMachine& m) { return int(m.voiceRegs[0].frequency); }, 0xABFF},
      {9, [](const SidMachine& m) { return int(m.voiceRegs[1].pulseWidth); }, 0xFFAB},
      {10, [](const SidMachine& m) { return int(m.voiceRegs[1].pulseWidth); }, 0xABFF},
      {19, [](const SidMachine& m) { return int(m.voiceRegs[2].attackDecay); }, 0xAB},
      {20, [](const SidMachine& m) { return int(m.voiceRegs[2].sustainRelease); }, 0xAB},
      {21, [](const SidMachine& m) { return int(m.cutoffLow); }, 0xAB},
      {22, [](const SidMachine& m) { return int(m.cutoffHigh); }, 0xAB},
      {23, [](const SidMachine& m) { return int(m.resonanceRouting); }, 0xAB},
      {24, [](const SidMachine& m) { return int(m.modeVolume); }, 0xAB},
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    for (SidVoiceRegs& v : m->voiceRegs) v = {0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF};
    m->WriteSidRegister(c.reg, 0xAB);
    EXPECT_EQ(c.field(*m), c.expected) << c.reg;
  }
}

// Gate is bit 0 of the control byte at $D404 + 7 × voice. Setting it moves release (3) to attack
// (0) and leaves decay and sustain. Clearing it moves any phase to release.
TEST(SidBus, GateMovesTheEnvelopePhaseAtOnce) {
  struct Case {
    uint8_t phaseBefore;
    uint8_t control;
    uint8_t phaseAfter;
  } cases[] = {
      {3, 0x41, 0},  // release -> attack
      {0, 0x41, 0},
      {1, 0x41, 1},  // decay stays
      {2, 0x41, 2},  // sustain stays
      {0, 0x40, 3},
      {1, 0x40, 3},
      {2, 0x40, 3},
      {3, 0x40, 3},
  };
  for (const Case& c : cases) {
    for (uint32_t voice = 0; voice < 3; ++voice) {
      auto m = FreshMachine();
      m->osc[voice].envelopePhase = c.phaseBefore;
      m->WriteMemory(0xD404 + 7 * voice, c.control);
      EXPECT_EQ(m->voiceRegs[voice].control, c.control);
      EXPECT_EQ(m->osc[voice].envelopePhase, c.phaseAfter)
          << "voice " << voice << " from " << int(c.phaseBefore) << " control " << int(c.control);
    }
  }
}

// Each write replaces only its own byte: 0x1234, then 0x00 in the low byte gives 0x1200, then 0xFF
// in the high byte gives 0xFF00.
TEST(SidBus, SixteenBitLatchesTakeOneByteAtATime) {
  struct Case {
    uint32_t low, high;
    int32_t SidMachine::*latch;
  } cases[] = {
      {0xD41E, 0xD41F, &SidMachine::latchStart},
      {0xD43D, 0xD43E, &SidMachine::latchEnd},
      {0xD45D, 0xD45E, &SidMachine::latchPeriod},
      {0xD47E, 0xD47F, &SidMachine::latchRepeatAddr},
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    m->WriteMemory(c.low, 0x34);
    m->WriteMemory(c.high, 0x12);
    EXPECT_EQ((*m).*c.latch, 0x1234) << std::hex << c.low;
    m->WriteMemory(c.low, 0x00);
    EXPECT_EQ((*m).*c.latch, 0x1200) << std::hex << c.low;
    m->WriteMemory(c.high, 0xFF);
    EXPECT_EQ((*m).*c.latch, 0xFF00) << std::hex << c.low;
  }
}

TEST(SidBus, ByteLatches) {
  auto m = FreshMachine();
  m->WriteMemory(0xD43F, 0x05);
  m->WriteMemory(0xD47D, 0x80);
  EXPECT_EQ(m->latchRepeats, 5);
  EXPECT_EQ(m->latchOrder, 0x80);
}

// Only 0xFE and 0xFF switch the channel on, only 0xFD switches it off, and other values leave it
// alone. Every value copies all the latches and moves samplePos to the start ($1000 here).
// sampleClock and sampleNibble keep their values.
TEST(SidBus, TriggerCopiesLatchesAndSwitchesTheChannel) {
  struct Case {
    int32_t activeBefore;
    uint8_t value;
    int32_t activeAfter;
  } cases[] = {
      {1, 0xFD, 0}, {0, 0xFD, 0}, {0, 0xFE, 1}, {0, 0xFF, 1}, {1, 0xFF, 1},
      {0, 0x00, 0}, {1, 0x00, 1}, {1, 0xFC, 1}, {0, 0x80, 0},
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    m->sampleActive = c.activeBefore;
    m->samplePos = 0x5555;
    m->sampleClock = 1234;
    m->sampleNibble = 1;
    m->WriteMemory(0xD41E, 0x00);
    m->WriteMemory(0xD41F, 0x10);
    m->WriteMemory(0xD43D, 0x02);
    m->WriteMemory(0xD43E, 0x10);
    m->WriteMemory(0xD43F, 0x03);
    m->WriteMemory(0xD45D, 0x16);
    m->WriteMemory(0xD47D, 0x01);
    m->WriteMemory(0xD47E, 0x01);
    m->WriteMemory(0xD47F, 0x10);
    m->WriteMemory(0xD41D, c.value);
    EXPECT_EQ(m->sampleActive, c.activeAfter) << int(c.value);
    EXPECT_EQ(m->samplePos, 0x1000);
    EXPECT_EQ(m->sampleStart, 0x1000);
    EXPECT_EQ(m->sampleEnd, 0x1002);
    EXPECT_EQ(m->sampleRepeats, 3);
    EXPECT_EQ(m->samplePeriod, 0x16);
    EXPECT_EQ(m->sampleOrder, 1);
    EXPECT_EQ(m->sampleRepeatAddr, 0x1001);
    EXPECT_EQ(m->sampleClock, 1234);
    EXPECT_EQ(m->sampleNibble, 1);
  }
}

}  // namespace
