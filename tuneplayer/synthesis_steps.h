#pragma once
// The synthesis one value at a time: a voice's steps 1-8 (ClockVoice and
// VoiceLevel), the filter and mix, and the sample channel, with the rules
// they are made of. Render (sid_synthesis.cpp) takes the same order a block at
// a time, and its block forms call these rules rather than restate them.
//
// Scales: phase 28 bits, waveform 8 bits (128 centre), envelope 24 bits,
// filter integrators and coefficient 16.16, damping 8.8.
#include <cstdint>

#include "tuneplayer/sid_machine.h"

namespace synthesis {

inline constexpr int32_t kEnvelopeFull = 16777215;
inline constexpr int32_t kEnvelopeFloor = 262144;  // a released voice rests here, not at 0
inline constexpr uint32_t kPhaseMask = 0x0FFFFFFF;
inline constexpr uint32_t kPhaseTop = 0x08000000;  // bit 27: the second half of a period
inline constexpr uint32_t kNoiseSeed = 0xFFFFFF;
inline constexpr int32_t kSampleClockRate = 985248;  // PAL system clock

// Control register bits.
inline constexpr uint8_t kGate = 0x01, kSync = 0x02, kRing = 0x04, kTest = 0x08;
inline constexpr uint8_t kTriangle = 0x10, kSawtooth = 0x20, kPulse = 0x40, kNoise = 0x80;

// Voice step 1's test bit: while it is set, the phase and the noise register
// stay at their start.
inline void HoldAtStart(SidOscillator& o) {
  o.phase = 0;
  o.noiseClock = 0;
  o.noiseShift = kNoiseSeed;
}

inline uint8_t NoiseOutput(uint32_t s) {
  return static_cast<uint8_t>(((s >> 15) & 0x80) | ((s >> 14) & 0x40) | ((s >> 11) & 0x20) |
                              ((s >> 9) & 0x10) | ((s >> 8) & 0x08) | ((s >> 5) & 0x04) |
                              ((s >> 3) & 0x02) | ((s >> 2) & 0x01));
}

inline uint32_t NextNoiseShift(uint32_t s) { return (s << 1) | (((s >> 22) ^ (s >> 17)) & 1); }

// Voice step 5: the shift register steps whenever the phase crosses a
// multiple of 2^23, at most once a value.
[[gnu::always_inline]] inline void ClockNoise(uint32_t phase, uint32_t& clock, uint32_t& shift, uint8_t& output) {
  if ((phase >> 23) == clock) return;
  clock = phase >> 23;
  shift = NextNoiseShift(shift);
  output = NoiseOutput(shift);
}

// Voice steps 3, 4 and 6: the waveform value w at a phase. Each waveform bit
// that is set ANDs its wave into w, which stays 255 with none set. refPhase
// is the phase of the voice that ring modulation listens to.
[[gnu::always_inline]] inline uint32_t Waveform(uint8_t control, uint32_t phase, uint32_t pulseLevel,
                                                uint32_t refPhase, uint8_t noiseOutput) {
  uint32_t w = 255;
  if (control & kTriangle) {
    uint32_t t = ((phase >> 19) & 0xFF) ^ ((phase & kPhaseTop) ? 255u : 0u);
    if ((control & kRing) && !(refPhase & kPhaseTop)) t ^= 255;
    w &= t;
  }
  if (control & kSawtooth) w &= phase >> 20;
  if (control & kPulse) w &= phase <= pulseLevel ? 255u : 0u;
  if (control & kNoise) w &= noiseOutput;
  return w;
}

// Voice step 7 in the phases that move the envelope: each value moves it by
// delta, and the value that takes it to `end` or beyond (upwards in attack,
// downwards otherwise) sets it to `rest` and the phase to `next`.
struct EnvelopeStage {
  int32_t delta;
  int32_t end;
  int32_t rest;
  uint8_t next;
  bool rising;
};

inline int32_t SustainLevel(const SidOscillator& o) { return o.sustain << 16; }

// The stage of envelopePhase 0 (attack) or 1 (decay) with the gate set, or
// 3 (release) with the gate clear.
[[gnu::always_inline]] inline EnvelopeStage Stage(const SidOscillator& o, uint8_t phase) {
  switch (phase) {
    case 0: return {o.attack, kEnvelopeFull, kEnvelopeFull, 1, true};
    case 1: return {-o.decay, SustainLevel(o), SustainLevel(o), 2, false};
    default: return {-o.release, kEnvelopeFloor - 1, kEnvelopeFloor, 3, false};
  }
}

// One value of a stage.
[[gnu::always_inline]] inline void MoveEnvelope(SidOscillator& o, const EnvelopeStage& s) {
  const int32_t env = o.envelope + s.delta;
  if (s.rising ? env >= s.end : env <= s.end) {
    o.envelope = s.rest;
    o.envelopePhase = s.next;
  } else {
    o.envelope = env;
  }
}

// Voice step 7: the envelope, by the gate.
[[gnu::always_inline]] inline void StepEnvelope(SidOscillator& o) {
  if (!(o.control & kGate)) {
    o.envelopePhase = 3;
    MoveEnvelope(o, Stage(o, 3));
    return;
  }
  switch (o.envelopePhase) {
    case 3:
      o.envelopePhase = 0;
      [[fallthrough]];
    case 0:
      MoveEnvelope(o, Stage(o, 0));
      break;
    case 1:
      MoveEnvelope(o, Stage(o, 1));
      break;
    case 2:
      if (o.envelope != SustainLevel(o)) o.envelopePhase = 1;
      break;
    default:
      break;
  }
}

// Voice steps 1-7 for one value, against the reference voice ref that it
// syncs to and rings with. Returns the 8-bit waveform value; step 8
// (VoiceLevel) is the caller's.
[[gnu::always_inline]] inline uint32_t ClockVoice(SidOscillator& o, const SidOscillator& ref) {
  const uint8_t control = o.control;
  // 1. Phase.
  uint32_t phase = (o.phase + o.step) & kPhaseMask;
  if (control & kTest) {
    HoldAtStart(o);
    phase = 0;
  }
  // 2. Sync: the reference wrapped in its last step exactly when its phase is below its step.
  if ((control & kSync) && ref.phase < ref.step) phase = (ref.phase * o.step) / ref.step;
  o.phase = phase;
  // 5, then 3, 4 and 6: the noise register, and the waves ANDed into w.
  ClockNoise(phase, o.noiseClock, o.noiseShift, o.noiseOutput);
  const uint32_t w = Waveform(control, phase, o.pulseLevel, ref.phase, o.noiseOutput);
  // 7. Envelope, by the gate.
  StepEnvelope(o);
  return w;
}

// Voice step 8: what a voice adds to its sum, from its waveform and envelope.
inline int32_t VoiceLevel(uint32_t w, int32_t envelope) { return (int32_t(w) - 128) * envelope >> 22; }

// The filter works in wrapping 32-bit arithmetic: unsigned 32-bit
// operations give the same low bits as a wide product would, without the
// sign extensions in its serial chain.
inline uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
inline int32_t Wrap32(uint32_t v) { return static_cast<int32_t>(v); }

// Per-value steps 3-4: the filter over one value's filter input, then its
// outputs mixed with the direct sum, and the volume. band and low carry from
// value to value.
[[gnu::always_inline]] inline int16_t FilterAndMixValue(const SidFilter& f, int32_t input, int32_t direct,
                                                        int32_t& band, int32_t& low) {
  const uint32_t coefficient = Bits(f.coefficient >> 8);
  const int32_t high = Wrap32(Bits(input) * 65536 - Bits(band >> 8) * Bits(f.damping) - Bits(low));
  band = Wrap32(Bits(band) + Bits(high >> 8) * coefficient);
  low = Wrap32(Bits(low) + Bits(band >> 8) * coefficient);
  const int32_t mixed =
      direct + (f.lowOn ? low >> 16 : 0) + (f.bandOn ? band >> 16 : 0) + (f.highOn ? high >> 16 : 0);
  return static_cast<int16_t>(mixed * f.volume);
}

// What the sample channel's nibble clock gains a value; a period of 0 holds
// the channel where it is instead of dividing by it.
inline int32_t SampleClockStep(const SidMachine& m) {
  return m.samplePeriod != 0 ? kSampleClockRate / m.samplePeriod : 0;
}

// Per-value steps 5-6 for the sample channel: while it plays, its output
// joins the value and its nibble clock steps. False when it does not play.
[[gnu::always_inline]] inline bool AddSampleValue(SidMachine& m, int32_t clockStep, int32_t& output,
                                                  int16_t& value) {
  if (m.sampleActive == 0 || m.sampleStart > m.samplePos || m.samplePos >= m.sampleEnd) return false;
  value = static_cast<int16_t>(value + output);
  if (clockStep == 0) return true;
  m.sampleClock += clockStep;
  if (m.sampleClock <= m.mixFrequency) return true;
  m.sampleClock %= m.mixFrequency;
  if (m.sampleOrder == 0) {
    if (++m.sampleNibble == 2) {
      m.sampleNibble = 0;
      ++m.samplePos;
    }
  } else if (--m.sampleNibble < 0) {
    m.sampleNibble = 1;
    ++m.samplePos;
  }
  // At the end a nonzero count sends the channel back to its repeat
  // address; the pass that uses the count up switches it off.
  if (m.sampleRepeats != 0 && m.samplePos >= m.sampleEnd) {
    m.samplePos = m.sampleRepeatAddr;
    if (--m.sampleRepeats == 0) m.sampleActive = 0;
  }
  const uint8_t byte = m.memory[m.samplePos & 0xFFFF];
  const int32_t nibble = m.sampleNibble == 1 ? byte >> 4 : byte & 15;
  output = (nibble - 7) * 1024;
  return true;
}

}  // namespace synthesis
