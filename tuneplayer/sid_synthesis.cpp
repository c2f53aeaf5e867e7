// SID synthesis: three voices (28-bit phase, triangle/saw/pulse/noise, sync,
// ring, four-phase envelope), a state-variable filter, master volume and the
// 4-bit sample channel. Integer arithmetic only in the per-value loop.
//
// synthesis_steps.h holds the per-value order, its voice steps numbered 1-8;
// Render follows it a block at a time (voices, filter and mix, sample
// channel), and the block forms of the voice steps say which steps they
// stand for. Every block form gives exactly the values the per-value order
// gives.
#include "tuneplayer/sid_machine.h"

#include <algorithm>

#include "tuneplayer/synthesis_steps.h"

using namespace synthesis;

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

// Voice step 7's envelope as runs: the values from now on over which the envelope
// moves by a fixed delta without a change of envelopePhase. A transition value
// ends each run and goes through ClockVoice. Steady states (sustain reached,
// released to the floor) run to the limit with delta 0.
struct EnvelopeRun {
  int32_t delta;
  int32_t length;
};

EnvelopeRun NextEnvelopeRun(const SidOscillator& o, int32_t limit) {
  const bool gate = o.control & kGate;
  const uint8_t phase = o.envelopePhase;
  // The gate moves the phase at once: a transition value.
  if (gate ? phase == 3 : phase != 3) return {0, 0};
  if (gate && phase == 2) return {0, o.envelope == SustainLevel(o) ? limit : 0};
  if (phase > 3) return {0, limit};
  const EnvelopeStage s = Stage(o, phase);
  // How far the envelope moves before a value would take it to the stage's end.
  const int32_t room = s.rising ? s.end - 1 - o.envelope : o.envelope - s.end - 1;
  if (room < 0) return {0, 0};
  // Resting where the stage's end would put it again, or not moving at all.
  if (s.delta == 0 || (o.envelope == s.rest && s.next == phase)) return {0, limit};
  return {s.delta, std::min(limit, room / (s.rising ? s.delta : -s.delta))};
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
// caller counts the steps. kHeard adds each contribution to sum. control is
// the voice's control register, or only its waveform bits as a constant
// (HeardRun), which leaves Waveform without a branch once inlined.
template <bool kNoiseEachValue, bool kHeard>
[[gnu::always_inline]] inline void WaveRun(SidOscillator& o, uint8_t control, uint32_t step, EnvelopeRun run,
                                           int32_t* sum) {
  const uint32_t pulseLevel = o.pulseLevel;
  const int32_t delta = run.delta;
  uint32_t phase = o.phase;
  int32_t env = o.envelope;
  uint32_t noiseClock = o.noiseClock;
  uint32_t noiseShift = o.noiseShift;
  // Without kNoiseEachValue the noise is not heard: its bit is clear, or the
  // voice is not heard at all.
  uint8_t noiseOutput = o.noiseOutput;
  // Masking each sum or only its use is the same modulo 2^28; the unmasked
  // sum is a plain counter, which the compiler can vectorise.
  uint32_t phaseSum = phase;
  for (int32_t k = 0; k < run.length; ++k) {
    phaseSum += step;
    phase = phaseSum & kPhaseMask;
    if (kNoiseEachValue) ClockNoise(phase, noiseClock, noiseShift, noiseOutput);
    env += delta;
    // No ring modulation here: the reference phase is not looked at.
    if (kHeard) sum[k] += VoiceLevel(Waveform(control, phase, pulseLevel, 0, noiseOutput), env);
  }
  o.phase = phase;
  o.envelope = env;
  if (kNoiseEachValue) {
    o.noiseClock = noiseClock;
    o.noiseShift = noiseShift;
    o.noiseOutput = noiseOutput;
  }
}

// A heard run whose noise steps are counted (so its noise bit is clear),
// one loop for each set of the other waveform bits. A loop without branches
// vectorises; GCC takes the branches out of a loop itself (unswitching) only
// at -O3, which a distribution's -O2 build does not have.
[[gnu::always_inline]] inline void HeardRun(SidOscillator& o, uint32_t step, EnvelopeRun run, int32_t* sum) {
  switch (o.control & (kTriangle | kSawtooth | kPulse)) {
    case 0: return WaveRun<false, true>(o, 0, step, run, sum);
    case kTriangle: return WaveRun<false, true>(o, kTriangle, step, run, sum);
    case kSawtooth: return WaveRun<false, true>(o, kSawtooth, step, run, sum);
    case kPulse: return WaveRun<false, true>(o, kPulse, step, run, sum);
    case kTriangle | kSawtooth: return WaveRun<false, true>(o, kTriangle | kSawtooth, step, run, sum);
    case kTriangle | kPulse: return WaveRun<false, true>(o, kTriangle | kPulse, step, run, sum);
    case kSawtooth | kPulse: return WaveRun<false, true>(o, kSawtooth | kPulse, step, run, sum);
    default: return WaveRun<false, true>(o, kTriangle | kSawtooth | kPulse, step, run, sum);
  }
}

// One envelope run of a voice without sync or ring, adding to sum (none when
// sum is null: voice 3 switched off). step is 0 while the test bit holds the
// phase.
[[gnu::always_inline]] inline void VoiceRunBody(SidOscillator& o, uint32_t step, EnvelopeRun run, int32_t* sum) {
  const int32_t n = run.length;
  const uint32_t startPhase = o.phase;
  if ((sum && (o.control & kNoise)) || step >= (1u << 23)) {
    if (sum) {
      WaveRun<true, true>(o, o.control, step, run, sum);
    } else {
      WaveRun<true, false>(o, o.control, step, run, sum);
    }
    return;
  }
  if (sum && ((o.control & (kTriangle | kSawtooth | kPulse | kNoise)) || run.delta != 0)) {
    HeardRun(o, step, run, sum);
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

// Voice step 1 for a block of a voice without sync: the test bit holds it at
// its start all through, which a step of 0 then keeps.
uint32_t BlockStep(SidOscillator& o) {
  if (!(o.control & kTest)) return o.step;
  HoldAtStart(o);
  return 0;
}

// A whole block of a voice without sync or ring: envelope runs, each ended
// by one value through ClockVoice. step is BlockStep's.
void RenderVoice(SidOscillator& o, uint32_t step, int32_t* sum, int32_t count) {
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

inline bool Linked(const SidOscillator& o) { return (o.control & (kSync | kRing)) != 0; }

// The phases a voice without sync or ring goes through, for a voice that
// syncs to or rings with it: phases[0] as the block starts (before), then
// phases[i + 1] after value i, from start by step (BlockStep's).
void RecordFreePhases(uint32_t before, uint32_t start, uint32_t step, uint32_t* phases, int32_t n) {
  phases[0] = before;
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
      const uint32_t before = o.phase;
      const uint32_t step = BlockStep(o);
      if (Linked(voice[(v + 1) % 3])) RecordFreePhases(before, o.phase, step, phases, n);
      RenderVoice(o, step, sumOf(v), n);
    }
  }
}

// Per-value steps 3-4 for a block: the filter over the filter input, the
// mix and the volume.
void FilterAndMix(const SidMachine& m, int16_t* out, int32_t n, int32_t& bandState, int32_t& lowState) {
  const SidFilter f = m.filter;
  int32_t band = bandState;
  int32_t low = lowState;
  for (int32_t i = 0; i < n; ++i) out[i] = FilterAndMixValue(f, m.filterInput[i], m.directSum[i], band, low);
  bandState = band;
  lowState = low;
}

// Per-value steps 5-6 for a block: the sample channel on top of the values.
// Only a bus write switches it on, and once its condition fails it stays
// failed for the rest of the call.
void AddSampleChannel(SidMachine& m, int16_t* out, int32_t n, int32_t clockStep, int32_t& output) {
  for (int32_t i = 0; i < n; ++i) {
    if (!AddSampleValue(m, clockStep, output, out[i])) return;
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
  const int32_t sampleStep = SampleClockStep(*this);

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
