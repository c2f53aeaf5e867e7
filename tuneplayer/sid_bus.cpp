// The memory bus's slow path: every address is RAM (sid_machine.h); writes
// into $D400-$D7FF also reach the SID register shadow, and a few exact
// addresses feed the sample channel.
#include "tuneplayer/sid_machine.h"

namespace {

// Replaces one byte of a 16-bit latch and keeps the other.
void SetLatchByte(int32_t& latch, uint8_t value, bool high) {
  latch = high ? (latch & 0x00FF) | (value << 8) : (latch & 0xFF00) | value;
}

}  // namespace

// A write into $D400-$D7FF, already stored in RAM by WriteMemory.
void SidMachine::WriteSidWindow(uint32_t address, uint8_t byte) {
  WriteSidRegister((address - kSidBase) % 32, byte);

  // Sample channel: only these exact addresses, not their mirrors.
  switch (address) {
    case 0xD41D:
      sampleRepeats = latchRepeats;
      samplePos = sampleStart = latchStart;
      sampleEnd = latchEnd;
      sampleRepeatAddr = latchRepeatAddr;
      samplePeriod = latchPeriod;
      sampleOrder = latchOrder;
      if (byte == 0xFD) sampleActive = 0;
      if (byte >= 0xFE) sampleActive = 1;
      break;
    case 0xD41E: SetLatchByte(latchStart, byte, false); break;
    case 0xD41F: SetLatchByte(latchStart, byte, true); break;
    case 0xD43D: SetLatchByte(latchEnd, byte, false); break;
    case 0xD43E: SetLatchByte(latchEnd, byte, true); break;
    case 0xD43F: latchRepeats = byte; break;
    case 0xD45D: SetLatchByte(latchPeriod, byte, false); break;
    case 0xD45E: SetLatchByte(latchPeriod, byte, true); break;
    case 0xD47D: latchOrder = byte; break;
    case 0xD47E: SetLatchByte(latchRepeatAddr, byte, false); break;
    case 0xD47F: SetLatchByte(latchRepeatAddr, byte, true); break;
    default: break;
  }
}

void SidMachine::WriteSidRegister(uint32_t reg, uint8_t value) {
  if (reg > 24) return;
  if (reg >= 21) {
    switch (reg) {
      case 21: cutoffLow = value; break;
      case 22: cutoffHigh = value; break;
      case 23: resonanceRouting = value; break;
      default: modeVolume = value; break;
    }
    return;
  }
  const uint32_t voice = reg / 7;
  SidVoiceRegs& regs = voiceRegs[voice];
  switch (reg % 7) {
    case 0: regs.frequency = static_cast<uint16_t>((regs.frequency & 0xFF00) | value); break;
    case 1: regs.frequency = static_cast<uint16_t>((regs.frequency & 0x00FF) | (value << 8)); break;
    case 2: regs.pulseWidth = static_cast<uint16_t>((regs.pulseWidth & 0xFF00) | value); break;
    case 3: regs.pulseWidth = static_cast<uint16_t>((regs.pulseWidth & 0x00FF) | (value << 8)); break;
    case 4: {
      regs.control = value;
      // The gate acts on the envelope at once, so a gate cleared and set again
      // within one play call still restarts the attack.
      uint8_t& phase = osc[voice].envelopePhase;
      if (value & 1) {
        if (phase == 3) phase = 0;
      } else {
        phase = 3;
      }
      break;
    }
    case 5: regs.attackDecay = value; break;
    default: regs.sustainRelease = value; break;
  }
}
