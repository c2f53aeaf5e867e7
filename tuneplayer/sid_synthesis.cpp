// SID synthesis: three voices (28-bit phase, triangle/saw/pulse/noise, sync,
// ring, four-phase envelope), a state-variable filter, master volume and the
// 4-bit sample channel. Integer arithmetic only in the per-value loop.
//
// ClockVoice is the per-value order of one voice, its voice steps numbered 1-8;
// Render follows the per-value order a block at a time (voices, filter and
// mix, sample channel), and the block forms of the voice steps say which
// steps they stand for. Every block form gives exactly the values the
// per-value order gives.
//
// Scales: phase 28 bits, waveform 8 bits (128 centre), envelope 24 bits,
// filter integrators and coefficient 16.16, damping 8.8.
#include "tuneplayer/sid_machine.h"

#include <algorithm>

namespace {

// Seconds for a full envelope sweep per setting, as single-precision values.
constexpr float kAttackSeconds[16] = {
    0.0022528607f, 0.008009958f, 0.015769605f, 0.023779562f, 0.037296366f, 0.05506846f,
    0.06683309f,   0.0783474f,   0.09812198f,  0.24455403f,  0.48910806f,  0.7824727f,
    0.97771543f,   2.933647f,    4.889078f,    7.822725f,
};
constexpr float kDecayReleaseSeconds[16] = {
    0.008917777f, 0.024594052f, 0.04841859f, 0.07301167f, 0.11451247f, 0.16907835f,
    0.20519944f,  0.24055198f,  0.30126613f, 0.75085825f, 1.5017155f,  2.4024367f,
    3.001893f,    9.007214f,    15.010998f,  24.018211f,
};

constexpr int32_t kEnvelopeFull = 16777215;
constexpr int32_t kEnvelopeFloor = 262144;  // a released voice rests here, not at 0
constexpr uint32_t kPhaseMask = 0x0FFFFFFF;
constexpr uint32_t kNoiseSeed = 0xFFFFFF;
constexpr int32_t kSampleClockRate = 985248;  // PAL system clock

// The filter is specified in wrapping 32-bit arithmetic: unsigned 32-bit
// operations give the same low bits as a wide product would, without the
// sign extensions in its serial chain.
inline uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
inline int32_t Wrap32(uint32_t v) { return static_cast<int32_t>(v); }

inline uint8_t NoiseOutput(uint32_t s) {
  return static_cast<uint8_t>(((s >> 15) & 0x80) | ((s >> 14) & 0x40) | ((s >> 11) & 0x20) |
                              ((s >> 9) & 0x10) | ((s >> 8) & 0x08) | ((s >> 5) & 0x04) |
                              ((s >> 3) & 0x02) | ((s >> 2) & 0x01));
}

inline uint32_t NextNoiseShift(uint32_t s) { return (s << 1) | (((s >> 22) ^ (s >> 17)) & 1); }

// Voice step 8: what a voice adds to its sum, from its waveform and envelope.
inline int32_t VoiceLevel(uint32_t w, int32_t envelope) { return (int32_t(w) - 128) * envelope >> 22; }

// One voice for one value: phase, sync, waveform and envelope. Returns the
// 8-bit waveform value; voice step 8 (VoiceLevel) is the caller's.
[[gnu::always_inline]] inline uint32_t ClockVoice(SidOscillator& o, const SidOscillator& ref) {
  const uint8_t control = o.control;
  // 1. Phase; the test bit holds it and the noise register at their start.
  uint32_t phase = (o.phase + o.step) & kPhaseMask;
  if (control & 0x08) {
    phase = 0;
    o.noiseClock = 0;
    o.noiseShift = kNoiseSeed;
  }
  // 2. Sync: the reference wrapped in its last step exactly when its phase is below its step.
  if ((control & 0x02) && ref.phase < ref.step) phase = (ref.phase * o.step) / ref.step;
  o.phase = phase;

  // 3-6. Triangle (ring-modulated), sawtooth, pulse and noise, ANDed into w.
  uint32_t w = 255;
  if (control & 0x10) {
    uint32_t t = (phase >> 19) & 0xFF;
    if (phase & 0x08000000) t = 255 - t;
    if ((control & 0x04) && !(ref.phase & 0x08000000)) t = 255 - t;
    w &= t;
  }
  if (control & 0x20) w &= phase >> 20;
  if (control & 0x40) w &= phase <= o.pulseLevel ? 255u : 0u;
  // 5. The shift register steps whenever the phase crosses a multiple of 2^23.
  if ((phase >> 23) != o.noiseClock) {
    const uint32_t s = o.noiseShift;
    o.noiseClock = phase >> 23;
    o.noiseShift = NextNoiseShift(s);
    o.noiseOutput = NoiseOutput(o.noiseShift);
  }
  if (control & 0x80) w &= o.noiseOutput;

  // 7. Envelope, by the gate.
  int32_t env = o.envelope;
  if (control & 0x01) {
    const int32_t sustainLevel = o.sustain << 16;
    switch (o.envelopePhase) {
      case 3:
      case 0:
        o.envelopePhase = 0;
        env += o.attack;
        if (env > kEnvelopeFull - 1) {
          env = kEnvelopeFull;
          o.envelopePhase = 1;
        }
        break;
      case 1:
        env -= o.decay;
        if (env <= sustainLevel) {
          env = sustainLevel;
          o.envelopePhase = 2;
        }
        break;
      case 2:
        if (env != sustainLevel) o.envelopePhase = 1;
        break;
      default:
        break;
    }
  } else {
    o.envelopePhase = 3;
    env -= o.release;
    if (env < kEnvelopeFloor) env = kEnvelopeFloor;
  }
  o.envelope = env;
  return w;
}

// Voice step 7's envelope as runs: the values from now on over which the envelope
// moves by a fixed delta without a change of envelopePhase. A transition value
// ends each run and goes through ClockVoice. Steady states (sustain reached,
// released to the floor) run to the limit with delta 0.
struct EnvelopeRun {
  int32_t delta;
  int32_t length;
};

EnvelopeRun NextEnvelopeRun(const SidOscillator& o, int32_t limit) {
  const int32_t env = o.envelope;
  if (!(o.control & 0x01)) {
    if (o.envelopePhase != 3 || env < kEnvelopeFloor) return {0, 0};
    if (env == kEnvelopeFloor || o.release == 0) return {0, limit};
    return {-o.release, std::min(limit, (env - kEnvelopeFloor) / o.release)};
  }
  const int32_t sustainLevel = o.sustain << 16;
  switch (o.envelopePhase) {
    case 0:
      if (env > kEnvelopeFull - 1) return {0, 0};
      if (o.attack == 0) return {0, limit};
      return {o.attack, std::min(limit, (kEnvelopeFull - 1 - env) / o.attack)};
    case 1:
      if (env <= sustainLevel) return {0, 0};
      if (o.decay == 0) return {0, limit};
      return {-o.decay, std::min(limit, (env - sustainLevel - 1) / o.decay)};
    case 2: return {0, env == sustainLevel ? limit : 0};
    case 3: return {0, 0};
    default: return {0, limit};
  }
}

// k steps of the shift register at once, k from 0 to 18: up to 18 steps,
// every feedback bit (old bits 22 and 17) still comes from the starting value.
inline uint32_t SkipNoiseShift(uint32_t s, uint32_t k) {
  const uint32_t feedback = ((s >> (23 - k)) ^ (s >> (18 - k))) & ((1u << k) - 1);
  return (s << k) | feedback;
}

// Voice step 5 when nothing listens to the noise output within a run: the steps are
// counted and taken at the end. Valid for steps below 2^23, where the phase
// crosses at most one multiple of 2^23 per value.
void CountNoiseSteps(SidOscillator& o, uint32_t startPhase, uint32_t step, int32_t n) {
  const uint32_t first = (startPhase + step) & kPhaseMask;
  uint32_t steps = (first >> 23) != o.noiseClock ? 1 : 0;
  const uint64_t last = uint64_t(first) + uint64_t(n - 1) * step;
  steps += static_cast<uint32_t>((last >> 23) - (first >> 23));
  if (steps == 0) return;
  uint32_t s = o.noiseShift;
  for (; steps >= 18; steps -= 18) s = SkipNoiseShift(s, 18);
  s = SkipNoiseShift(s, steps);
  o.noiseShift = s;
  o.noiseClock = static_cast<uint32_t>(last & kPhaseMask) >> 23;
  o.noiseOutput = NoiseOutput(s);
}

// Voice steps 1 and 3-8 for one envelope run of a voice without sync or
// ring, the phase and envelope in registers. kNoiseEachValue steps the noise
// register value by value (heard, or a step of 2^23 and more); otherwise the
// caller counts the steps. kHeard adds each contribution to sum.
template <bool kNoiseEachValue, bool kHeard>
[[gnu::always_inline]] inline void WaveRun(SidOscillator& o, uint32_t step, EnvelopeRun run, int32_t* sum) {
  const uint8_t control = o.control;
  // Waveform bits not set leave 255 in their AND (voice step 6).
  const uint32_t triangleOff = (control & 0x10) ? 0 : 255;
  const uint32_t sawOff = (control & 0x20) ? 0 : 255;
  const uint32_t pulseOff = (control & 0x40) ? 0 : 255;
  const uint32_t noiseOff = (control & 0x80) ? 0 : 255;
  const uint32_t pulseLevel = o.pulseLevel;
  const int32_t delta = run.delta;
  uint32_t phase = o.phase;
  int32_t env = o.envelope;
  uint32_t noiseClock = o.noiseClock;
  uint32_t noiseShift = o.noiseShift;
  uint32_t noiseOutput = o.noiseOutput;
  // Masking each sum or only its use is the same modulo 2^28; the unmasked
  // sum is a plain counter, which the compiler can vectorise.
  uint32_t phaseSum = phase;
  for (int32_t k = 0; k < run.length; ++k) {
    phaseSum += step;
    phase = phaseSum & kPhaseMask;
    const uint32_t t = ((phase >> 19) & 0xFF) ^ ((phase & 0x08000000) ? 255u : 0u);
    const uint32_t pulse = phase <= pulseLevel ? 255u : 0u;
    uint32_t w = (t | triangleOff) & ((phase >> 20) | sawOff) & (pulse | pulseOff);
    if (kNoiseEachValue) {
      if ((phase >> 23) != noiseClock) {
        noiseClock = phase >> 23;
        noiseShift = NextNoiseShift(noiseShift);
        noiseOutput = NoiseOutput(noiseShift);
      }
      w &= noiseOutput | noiseOff;
    }
    env += delta;
    if (kHeard) sum[k] += VoiceLevel(w, env);
  }
  o.phase = phase;
  o.envelope = env;
  if (kNoiseEachValue) {
    o.noiseClock = noiseClock;
    o.noiseShift = noiseShift;
    o.noiseOutput = static_cast<uint8_t>(noiseOutput);
  }
}

// One envelope run of a voice without sync or ring, adding to sum (none when
// sum is null: voice 3 switched off). step is 0 while the test bit holds the
// phase.
[[gnu::always_inline]] inline void VoiceRunBody(SidOscillator& o, uint32_t step, EnvelopeRun run, int32_t* sum) {
  const int32_t n = run.length;
  const uint32_t startPhase = o.phase;
  if ((sum && (o.control & 0x80)) || step >= (1u << 23)) {
    if (sum) {
      WaveRun<true, true>(o, step, run, sum);
    } else {
      WaveRun<true, false>(o, step, run, sum);
    }
    return;
  }
  if (sum && ((o.control & 0xF0) || run.delta != 0)) {
    WaveRun<false, true>(o, step, run, sum);
  } else {
    // Nothing changes from value to value but the phase, a closed form: the
    // voice is not heard, or it sounds w = 255 at a steady envelope.
    if (sum) {
      const int32_t s = VoiceLevel(255, o.envelope);
      for (int32_t k = 0; k < n; ++k) sum[k] += s;
    }
    o.phase = (startPhase + uint32_t(n) * step) & kPhaseMask;
    o.envelope += n * run.delta;
  }
  CountNoiseSteps(o, startPhase, step, n);
}

// The voice loops vectorise; on x86-64 a copy built for AVX2, twice as wide,
// runs where the processor has it. Chosen per call rather than by the loader
// (ifunc), which runs before a sanitizer's runtime is up.
#if defined(__x86_64__)
[[gnu::target("avx2")]] void VoiceRunAvx2(SidOscillator& o, uint32_t step, EnvelopeRun run, int32_t* sum) {
  VoiceRunBody(o, step, run, sum);
}
#endif

void VoiceRun(SidOscillator& o, uint32_t step, EnvelopeRun run, int32_t* sum) {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return VoiceRunAvx2(o, step, run, sum);
#endif
  VoiceRunBody(o, step, run, sum);
}

// A whole block of one voice on its own, used when no voice syncs or rings:
// envelope runs, each ended by one value through ClockVoice.
void RenderVoice(SidOscillator& o, int32_t* sum, int32_t count) {
  uint32_t step = o.step;
  if (o.control & 0x08) {  // voice step 1's test bit, done once: it holds everything at its start
    o.phase = 0;
    o.noiseClock = 0;
    o.noiseShift = kNoiseSeed;
    step = 0;
  }
  for (int32_t i = 0; i < count;) {
    const EnvelopeRun run = NextEnvelopeRun(o, count - i);
    if (run.length > 0) {
      VoiceRun(o, step, run, sum ? sum + i : nullptr);
      i += run.length;
    }
    if (i < count) {
      const uint32_t w = ClockVoice(o, o);  // no sync or ring: the reference is not looked at
      if (sum) sum[i] += VoiceLevel(w, o.envelope);
      ++i;
    }
  }
}

inline bool Linked(const SidOscillator& o) { return (o.control & 0x06) != 0; }

// The phases a voice without sync or ring goes through, for a voice that
// syncs to or rings with it: phases[0] as it starts, phases[i + 1] after value i.
void RecordFreePhases(const SidOscillator& o, uint32_t* phases, int32_t n) {
  phases[0] = o.phase;
  const uint32_t step = (o.control & 0x08) ? 0 : o.step;
  const uint32_t start = (o.control & 0x08) ? 0 : o.phase;
  for (int32_t i = 1; i <= n; ++i) phases[i] = (start + uint32_t(i) * step) & kPhaseMask;
}

// A voice that syncs to or rings with its reference, value by value through
// ClockVoice against the reference's recorded phases (refPhases[i] is the
// reference's phase as value i sees it). Records its own phases as above.
void RenderLinkedVoice(SidOscillator& o, uint32_t refStep, const uint32_t* refPhases, uint32_t* phases,
                       int32_t* sum, int32_t n) {
  SidOscillator ref = {};
  ref.step = refStep;
  phases[0] = o.phase;
  for (int32_t i = 0; i < n; ++i) {
    ref.phase = refPhases[i];
    const uint32_t w = ClockVoice(o, ref);
    phases[i + 1] = o.phase;
    if (sum) sum[i] += VoiceLevel(w, o.envelope);
  }
}

// Per-value steps 1-2 for a block: the voices, summed into the direct sum and
// the filter input (both zeroed by the caller; filterInput untouched when
// nothing is routed to it).
void RenderVoices(SidMachine& m, SidOscillator (&voice)[3], bool voice3On, int32_t n) {
  const auto sumOf = [&](int v) -> int32_t* {
    if (v == 2 && !voice3On) return nullptr;
    return voice[v].filtered ? m.filterInput : m.directSum;
  };
  if (Linked(voice[0]) && Linked(voice[1]) && Linked(voice[2])) {
    for (int32_t i = 0; i < n; ++i) {
      // Voice 0 syncs to voice 2 as it stood after the previous value.
      const uint32_t w[3] = {ClockVoice(voice[0], voice[2]), ClockVoice(voice[1], voice[0]),
                             ClockVoice(voice[2], voice[1])};
      for (int v = 0; v < 3; ++v) {
        if (int32_t* sum = sumOf(v)) sum[i] += VoiceLevel(w[v], voice[v].envelope);
      }
    }
    return;
  }
  // Each voice on its own over the block, starting after one without sync or
  // ring so that every reference is done before the voice that needs its phases.
  const int first = !Linked(voice[0]) ? 0 : !Linked(voice[1]) ? 1 : 2;
  for (int k = 0; k < 3; ++k) {
    const int v = (first + k) % 3;
    SidOscillator& o = voice[v];
    uint32_t* phases = m.phaseHistory[k & 1];
    if (Linked(o)) {
      // Voice 0 sees voice 2 as it stood after the previous value, the others
      // their reference after the same value.
      const uint32_t* refPhases = m.phaseHistory[(k + 1) & 1] + (v == 0 ? 0 : 1);
      RenderLinkedVoice(o, voice[(v + 2) % 3].step, refPhases, phases, sumOf(v), n);
    } else {
      if (Linked(voice[(v + 1) % 3])) RecordFreePhases(o, phases, n);
      RenderVoice(o, sumOf(v), n);
    }
  }
}

// Per-value steps 3-4 for a block: the filter over the filter input, the
// mix and the volume.
void FilterAndMix(const SidMachine& m, int16_t* out, int32_t n, int32_t& bandState, int32_t& lowState) {
  const SidFilter& f = m.filter;
  const uint32_t coef = static_cast<uint32_t>(f.coefficient >> 8);
  const uint32_t damping = static_cast<uint32_t>(f.damping);
  const int32_t lowMask = f.lowOn ? -1 : 0, bandMask = f.bandOn ? -1 : 0, highMask = f.highOn ? -1 : 0;
  int32_t band = bandState;
  int32_t low = lowState;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t high = Wrap32(Bits(m.filterInput[i]) * 65536 - Bits(band >> 8) * damping - Bits(low));
    band = Wrap32(Bits(band) + Bits(high >> 8) * coef);
    low = Wrap32(Bits(low) + Bits(band >> 8) * coef);
    const int32_t mixed =
        m.directSum[i] + ((low >> 16) & lowMask) + ((band >> 16) & bandMask) + ((high >> 16) & highMask);
    out[i] = static_cast<int16_t>(mixed * f.volume);
  }
  bandState = band;
  lowState = low;
}

// Per-value steps 5-6 for a block: the sample channel on top of the values.
// Only a bus write switches it on, and once its condition fails it stays
// failed for the rest of the call.
void AddSampleChannel(SidMachine& m, int16_t* out, int32_t n, int32_t sampleStep, int32_t& sampleValue) {
  for (int32_t i = 0; i < n && m.sampleActive != 0 && m.sampleStart <= m.samplePos && m.samplePos < m.sampleEnd;
       ++i) {
    out[i] = static_cast<int16_t>(out[i] + sampleValue);
    if (sampleStep == 0) continue;
    m.sampleClock += sampleStep;
    if (m.sampleClock <= m.mixFrequency) continue;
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
    sampleValue = (nibble - 7) * 1024;
  }
}

}  // namespace

void SidMachine::SetMixFrequency(int32_t frequency) {
  const uint32_t f = static_cast<uint32_t>(frequency);
  freqMul = 7936000u / f;
  filterMul = 1411200u / f;
  mixFrequency = frequency;
  for (int i = 0; i < 16; ++i) {
    attackRate[i] = static_cast<int32_t>(16777216.0 / (double(frequency) * double(kAttackSeconds[i])));
    decayReleaseRate[i] =
        static_cast<int32_t>(16777216.0 / (double(frequency) * double(kDecayReleaseSeconds[i])));
  }
  for (SidVoiceRegs& v : voiceRegs) v = {};
  cutoffLow = cutoffHigh = resonanceRouting = modeVolume = 0;
  for (SidOscillator& o : osc) {
    o = {};
    o.noiseShift = kNoiseSeed;
  }
  filter = {};
}

void SidMachine::Render(int16_t* out, int32_t count, int32_t& sampleOutput) {
  // Registers take effect once per call; the play routine runs between calls.
  for (int v = 0; v < 3; ++v) {
    const SidVoiceRegs& r = voiceRegs[v];
    SidOscillator& o = osc[v];
    o.step = r.frequency * freqMul;
    o.pulseLevel = uint32_t(r.pulseWidth & 0xFFF) << 16;
    o.filtered = (resonanceRouting >> v) & 1;
    o.attack = attackRate[r.attackDecay >> 4];
    o.decay = decayReleaseRate[r.attackDecay & 15];
    o.sustain = r.sustainRelease & 0xF0;
    o.release = decayReleaseRate[r.sustainRelease & 15];
    o.control = r.control;
  }
  // The high register counts 4 per unit: bit 2 of the low register overlaps bit 0 of the high.
  const int32_t coefficient = static_cast<int32_t>(((cutoffLow & 7) + cutoffHigh * 4) * filterMul);
  filter.coefficient = coefficient > 65536 ? 65536 : coefficient;
  filter.lowOn = (modeVolume >> 4) & 1;
  filter.bandOn = (modeVolume >> 5) & 1;
  filter.highOn = (modeVolume >> 6) & 1;
  filter.voice3On = (modeVolume & 0x80) ? 0 : 1;
  filter.volume = modeVolume & 15;
  filter.damping = (78643 - 2621 * (resonanceRouting >> 4)) >> 8;
  if (count <= 0) return;

  // Voice state lives in locals for the whole call and goes back at its end.
  SidOscillator voice[3] = {osc[0], osc[1], osc[2]};
  const bool voice3On = filter.voice3On;
  const int32_t volume = filter.volume;
  bool routed = false;
  for (int v = 0; v < 3; ++v) routed |= voice[v].filtered && (v < 2 || voice3On);
  int32_t band = filter.band;
  int32_t low = filter.low;
  int32_t sampleValue = sampleOutput;
  // A period of 0 holds the channel where it is instead of dividing by it.
  const int32_t sampleStep = samplePeriod != 0 ? kSampleClockRate / samplePeriod : 0;

  // The per-value order, a block at a time: each voice over the block, then
  // the filter and mix over it, then the sample channel.
  for (int32_t done = 0; done < count; done += kRenderBlock) {
    const int32_t n = std::min(kRenderBlock, count - done);
    int16_t* const block = out + done;
    // The filter does nothing while no voice feeds it and its integrators rest at 0.
    const bool filterIdle = !routed && band == 0 && low == 0;
    std::fill_n(directSum, n, 0);
    if (!filterIdle) std::fill_n(filterInput, n, 0);
    RenderVoices(*this, voice, voice3On, n);
    if (filterIdle) {
      for (int32_t i = 0; i < n; ++i) block[i] = static_cast<int16_t>(directSum[i] * volume);
    } else {
      FilterAndMix(*this, block, n, band, low);
    }
    AddSampleChannel(*this, block, n, sampleStep, sampleValue);
  }

  for (int v = 0; v < 3; ++v) osc[v] = voice[v];
  filter.band = band;
  filter.low = low;
  sampleOutput = sampleValue;
}
