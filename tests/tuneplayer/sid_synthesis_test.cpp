/*
 * Exercises SidMachine's sound synthesis through register writes, bus writes and Render, checking
 * both rendered values and internal fields after each step. Most tests start from FreshMachine,
 * set registers with WriteSidRegister or WriteMemory, sometimes set oscillator or filter state
 * directly, then render through RenderValues and compare against numbers traced by hand. The
 * sample channel's current level lives in the caller's sampleOutput, which Render reads and
 * updates, so tests that need continuity reuse one variable across calls. The last test covers the
 * whole render path by hashing long multi-frame outputs against fixed SHA-256 digests.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/tuneplayer/fresh_machine.h"
#include "tests/tuneplayer/sha256.h"

namespace {

// Allocates exactly count values and lets Render fill them. sampleOutput is passed by reference,
// so the sample channel's held level carries into the next call when the caller reuses the same
// variable.
std::vector<int16_t> RenderValues(SidMachine& m, int32_t count, int32_t& sampleOutput) {
  std::vector<int16_t> out(count);
  m.Render(out.data(), count, sampleOutput);
  return out;
}

// Starts each call with a sample level of 0, so it suits only tests where the sample channel's
// level between calls does not matter.
std::vector<int16_t> RenderValues(SidMachine& m, int32_t count) {
  int32_t sampleOutput = 0;
  return RenderValues(m, count, sampleOutput);
}

// The rates are per-value envelope increments at 44100. For example, attack entry 0 is 168867, and
// the full level 16777215 divided by it is about 99.35, so an attack of 0 needs 100 values, as the
// attack test below checks.
TEST(SidSynthesis, RatesFor44100) {
  const int32_t attack[16] = {168867, 47495, 24124, 15998, 10200, 6908, 5692, 4855,
                              3877,   1555,  777,   486,   389,   129,  77,   48};
  const int32_t decayRelease[16] = {42660, 15468, 7857, 5210, 3322, 2250, 1853, 1581,
                                    1262,  506,   253,  158,  126,  42,   25,   15};
  auto m = FreshMachine();
  EXPECT_EQ(m->mixFrequency, 44100);
  // freqMul scales the 16-bit frequency register into a phase step (register $1234 gives 0x1234 x
  // 179). filterMul scales the cutoff the same way, as the zero-count test shows.
  EXPECT_EQ(m->freqMul, 179u);
  EXPECT_EQ(m->filterMul, 32u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(m->attackRate[i], attack[i]) << i;
    EXPECT_EQ(m->decayReleaseRate[i], decayRelease[i]) << i;
  }
}

TEST(SidSynthesis, SetMixFrequencyClearsSynthesisState) {
  auto m = FreshMachine();
  // Writing 0xFF to all 25 registers and rendering first makes every field nonzero, so each zero
  // checked afterwards proves that SetMixFrequency reset it.
  for (uint32_t reg = 0; reg < 25; ++reg) m->WriteSidRegister(reg, 0xFF);
  RenderValues(*m, 500);
  m->memory[0x1234] = 0x56;
  m->SetMixFrequency(44100);
  for (const SidVoiceRegs& v : m->voiceRegs) {
    EXPECT_EQ(v.frequency, 0);
    EXPECT_EQ(v.pulseWidth, 0);
    EXPECT_EQ(v.control, 0);
    EXPECT_EQ(v.attackDecay, 0);
    EXPECT_EQ(v.sustainRelease, 0);
  }
  EXPECT_EQ(m->cutoffLow | m->cutoffHigh | m->resonanceRouting | m->modeVolume, 0);
  for (const SidOscillator& o : m->osc) {
    EXPECT_EQ(o.phase, 0u);
    EXPECT_EQ(o.envelope, 0);
    EXPECT_EQ(o.envelopePhase, 0);
    EXPECT_EQ(o.noiseClock, 0u);
    // The noise shift register is reset to all 24 bits set, not to zero.
    EXPECT_EQ(o.noiseShift, 16777215u);
    EXPECT_EQ(o.noiseOutput, 0);
  }
  EXPECT_EQ(m->filter.band, 0);
  EXPECT_EQ(m->filter.low, 0);
  EXPECT_EQ(m->memory[0x1234], 0x56);  // memory is not synthesis state
}

TEST(SidSynthesis, FreshMachineRenders315) {
  // Each voice: no waveform (255), gate clear, envelope at its floor of
  // 262144: 127 x 262144 >> 22 = 7; three voices x volume 15.
  auto m = FreshMachine();
  int32_t sampleOutput = 0;
  // A count of 0 between nonzero counts must neither emit values nor disturb the steady output.
  for (int32_t count : {1, 0, 7, 1000}) {
    for (int16_t v : RenderValues(*m, count, sampleOutput)) ASSERT_EQ(v, 315);
  }
  for (const SidOscillator& o : m->osc) {
    EXPECT_EQ(o.envelope, 262144);
    // Phase 3 is release; a fresh machine starts there with the envelope held at its floor.
    EXPECT_EQ(o.envelopePhase, 3);
  }
}

TEST(SidSynthesis, AttackZeroReachesFullLevelOnTheHundredthValue) {
  auto m = FreshMachine();
  m->WriteSidRegister(4, 0x01);  // gate, attack 0, decay 0
  RenderValues(*m, 99);
  // 99 x 168867 = 16717833, so the envelope is still in attack (phase 0).
  EXPECT_EQ(m->osc[0].envelope, 16717833);
  EXPECT_EQ(m->osc[0].envelopePhase, 0);
  // The 100th step would reach 16886700, above 16777215, so the envelope is clamped to 16777215
  // and the phase moves on to 1.
  RenderValues(*m, 1);
  EXPECT_EQ(m->osc[0].envelope, 16777215);
  EXPECT_EQ(m->osc[0].envelopePhase, 1);
}

TEST(SidSynthesis, DecayToSustainZeroThenRelease) {
  auto m = FreshMachine();
  m->WriteSidRegister(4, 0x01);  // attack 0, decay 0 (42660), sustain 0
  RenderValues(*m, 100 + 394);   // full after 100; 16777215 / 42660 needs 394 decay steps
  EXPECT_EQ(m->osc[0].envelope, 0);
  EXPECT_EQ(m->osc[0].envelopePhase, 2);
  m->WriteSidRegister(4, 0x00);
  // Clearing the gate switches the phase to release at the write itself, before any rendering.
  EXPECT_EQ(m->osc[0].envelopePhase, 3);
  RenderValues(*m, 1);
  // Release holds the envelope at no less than 262144, so one value lifts it from 0 up to that
  // floor.
  EXPECT_EQ(m->osc[0].envelope, 262144);
}

TEST(SidSynthesis, GateTakesEffectAtTheNextCall) {
  auto m = FreshMachine();
  m->WriteSidRegister(4, 0x01);
  RenderValues(*m, 10);
  // Ten values at attack rate 0, starting from an envelope of 0.
  EXPECT_EQ(m->osc[0].envelope, 10 * 168867);
  // Gate off and on again between two calls: the attack restarts from the
  // current level, and Render only ever sees the gate set.
  m->WriteSidRegister(4, 0x00);
  m->WriteSidRegister(4, 0x01);
  EXPECT_EQ(m->osc[0].envelopePhase, 0);
  RenderValues(*m, 1);
  EXPECT_EQ(m->osc[0].envelope, 11 * 168867);
}

// One voice held at envelope 2^22 (sustain level 4, gate set) so that its
// contribution is exactly the waveform value - 128; the two idle voices add
// 7 each; volume 1.
TEST(SidSynthesis, Waveforms) {
  // phase is written straight into voice index 0, pulseWidth goes through registers 2 and 3, and
  // noiseOutput seeds the held noise value.
  struct Case {
    const char* what;
    uint8_t control;
    uint32_t phase;
    uint16_t pulseWidth;
    uint32_t refPhase;   // voice index 2, the reference of voice index 0
    uint8_t noiseOutput;
    int expectedWave;
  } cases[] = {
      {"none", 0x01, 0x0ABCDEF0, 0, 0, 0, 255},
      {"triangle rising start", 0x11, 0x00000000, 0, 0, 0, 0},
      {"triangle rising top", 0x11, 0x07F80000, 0, 0, 0, 255},
      {"triangle falling start", 0x11, 0x08000000, 0, 0, 0, 255},
      {"triangle falling middle", 0x11, 0x0C000000, 0, 0, 0, 127},
      {"ring, reference low half", 0x15, 0x00000000, 0, 0x00000000, 0, 255},
      {"ring, reference high half", 0x15, 0x00000000, 0, 0x08000000, 0, 0},
      {"sawtooth", 0x21, 0x0ABCDEF0, 0, 0, 0, 0xAB},
      {"pulse at level", 0x41, 0x08000000, 0x0800, 0, 0, 255},
      {"pulse above level", 0x41, 0x08000001, 0x0800, 0, 0, 0},
      {"pulse width uses 12 bits", 0x41, 0x08000001, 0xF800, 0, 0, 0},
      {"triangle and sawtooth", 0x31, 0x0ABCDEF0, 0, 0, 0, 0xA8},
      {"noise holds between steps", 0x81, 0x00000000, 0, 0, 0x5A, 0x5A},
      {"test bit, no waveform", 0x09, 0x0ABCDEF0, 0, 0, 0, 255},
      {"test bit, triangle", 0x19, 0x0ABCDEF0, 0, 0, 0, 0},
      {"test bit, sawtooth", 0x29, 0x0ABCDEF0, 0, 0, 0, 0},
      {"test bit, pulse", 0x49, 0x0ABCDEF0, 0, 0, 0, 255},
  };
  // The expected values follow these rules. The sawtooth is phase bits 27..20, so 0x0ABCDEF0 gives
  // 0xAB. The triangle is bits 26..19, inverted when bit 27 is set, so 0x0C000000 gives 0x80
  // inverted to 127. Triangle and sawtooth together give 0xA8 & 0xAB = 0xA8. The pulse is 255
  // while the phase is at most (width & 0xFFF) << 16, so width 0xF800 acts as 0x800. The test-bit
  // rows match a phase read as 0.
  for (const Case& c : cases) {
    auto m = FreshMachine();
    // Volume 1 with no filter mode, so each contribution is not scaled up.
    m->WriteSidRegister(24, 1);
    m->WriteSidRegister(2, c.pulseWidth & 0xFF);
    m->WriteSidRegister(3, c.pulseWidth >> 8);
    // Sustain level 4 matches the envelope 0x400000 set below, so the sustain phase keeps it there
    // during the rendered value.
    m->WriteSidRegister(6, 0x40);
    m->WriteSidRegister(4, c.control);
    SidOscillator& o = m->osc[0];
    o.phase = c.phase;  // frequency 0: the phase stands still
    o.envelope = 0x400000;
    o.envelopePhase = 2;
    o.noiseOutput = c.noiseOutput;
    // With ring set (control 0x04), the fold of voice index 0's triangle follows bit 27 of voice
    // index 2's phase: at phase 0, a clear reference bit gives 255 and a set one gives 0.
    m->osc[2].phase = c.refPhase;
    // The result is the waveform minus 128, plus 7 from each idle voice, all times volume 1.
    EXPECT_EQ(RenderValues(*m, 1)[0], c.expectedWave - 128 + 14) << c.what;
  }
}

TEST(SidSynthesis, NoiseStepAfterTheTestBit) {
  auto m = FreshMachine();
  m->WriteSidRegister(0, 0xFF);
  m->WriteSidRegister(1, 0xFF);
  m->WriteSidRegister(4, 0x80);
  // Fifty free-running values leave some noise value held, so the test bit's effect on it can be
  // seen.
  RenderValues(*m, 50);
  const uint8_t heldOutput = m->osc[0].noiseOutput;

  m->WriteSidRegister(4, 0x88);  // test bit
  // While the test bit is set, each value keeps the phase at 0 and the shift register at all ones,
  // but the heard noise value does not change.
  for (int i = 0; i < 5; ++i) {
    RenderValues(*m, 1);
    EXPECT_EQ(m->osc[0].phase, 0u);
    EXPECT_EQ(m->osc[0].noiseShift, 16777215u);
    EXPECT_EQ(m->osc[0].noiseOutput, heldOutput);
  }

  // Step 11730765 crosses 2^23 on the first value.
  m->WriteSidRegister(4, 0x80);
  RenderValues(*m, 1);
  // Frequency 0xFFFF x 179 = 11730765, which is above 2^23 = 8388608, so one noise clock happens
  // on this value.
  EXPECT_EQ(m->osc[0].phase, 11730765u);
  EXPECT_EQ(m->osc[0].noiseClock, 1u);
  // 16777215 shifted left one place with a 0 fed in gives 33554430; the new output derived from it
  // is 255.
  EXPECT_EQ(m->osc[0].noiseShift, 33554430u);
  EXPECT_EQ(m->osc[0].noiseOutput, 255);
}

// The cutoff is high x 4 + (low & 7), times filterMul, capped at 65536: 255 x 4 + 7 = 1027, and
// 1027 x 32 = 32864 at 44100. Damping falls as the resonance register's upper nibble rises, from
// 307 at 0 to 153 at 15.
TEST(SidSynthesis, FilterCoefficientAndDamping) {
  struct Case {
    int32_t mixFrequency;
    uint8_t cutoffLow, cutoffHigh, resonance;
    int32_t coefficient, damping;
  } cases[] = {
      {44100, 7, 255, 0x00, 32864, 307},   // largest at 44100, below the cap
      {44100, 0xFF, 0, 0x10, 224, 296},    // only the low 3 bits of the low register
      {44100, 4, 0, 0xF0, 128, 153},       // bit 2 low ...
      {44100, 0, 1, 0x80, 128, 225},       // ... weighs as much as bit 0 high
      {22050, 7, 255, 0x00, 65536, 307},   // 1027 x 64 = 65728, capped
      {22050, 0, 255, 0x00, 65280, 307},
  };
  for (const Case& c : cases) {
    // Built directly so that SetMixFrequency can pick rates other than FreshMachine's 44100.
    auto m = std::make_unique<SidMachine>();
    m->SetMixFrequency(c.mixFrequency);
    m->WriteSidRegister(21, c.cutoffLow);
    m->WriteSidRegister(22, c.cutoffHigh);
    m->WriteSidRegister(23, c.resonance);
    // A zero-count render is enough to compute the coefficient and damping.
    RenderValues(*m, 0);
    EXPECT_EQ(m->filter.coefficient, c.coefficient) << c.mixFrequency << " " << int(c.cutoffHigh);
    EXPECT_EQ(m->filter.damping, c.damping) << int(c.resonance);
  }
}

// Voice index 0 routed through the filter (it feeds 7), the other two direct
// (14); cutoff 7/255 gives coefficient 32864, resonance 0 damping 307.
// By hand: value 1 high 458752, band 229376, low 114688;
//          value 2 high 68992, band 263808, low 246528.
TEST(SidSynthesis, FilterOutputsByMode) {
  // Register 24's bits 0x10, 0x20 and 0x40 add the low, band and high outputs, each taken as its
  // value >> 16, and bits 0..3 are the volume. Value 1 gives high 7, band 3 and low 1; value 2
  // gives high 1, band 4 and low 3.
  struct Case {
    uint8_t modeVolume;
    int16_t first, second;
  } cases[] = {
      {0x0F, 14 * 15, 14 * 15},
      {0x1F, (1 + 14) * 15, (3 + 14) * 15},
      {0x2F, (3 + 14) * 15, (4 + 14) * 15},
      {0x4F, (7 + 14) * 15, (1 + 14) * 15},
      {0x7F, (1 + 3 + 7 + 14) * 15, (3 + 4 + 1 + 14) * 15},
      {0x71, 1 + 3 + 7 + 14, 3 + 4 + 1 + 14},
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    m->WriteSidRegister(21, 7);
    m->WriteSidRegister(22, 255);
    // Routes voice index 0 into the filter, so with no mode bit its 7 disappears from the mix, as
    // the 0x0F case shows.
    m->WriteSidRegister(23, 0x01);
    m->WriteSidRegister(24, c.modeVolume);
    const std::vector<int16_t> out = RenderValues(*m, 2);
    EXPECT_EQ(out[0], c.first) << std::hex << int(c.modeVolume);
    EXPECT_EQ(out[1], c.second) << std::hex << int(c.modeVolume);
    // The filter's state is the same in every case: the mode bits choose only what is mixed, not
    // how the filter runs.
    EXPECT_EQ(m->filter.band, 263808);
    EXPECT_EQ(m->filter.low, 246528);
  }
}

TEST(SidSynthesis, OutputWrapsInsteadOfClamping) {
  // Integrators held still (cutoff 0) at the edge of their range.
  struct Case {
    uint8_t modeVolume;
    int16_t expected;
  } cases[] = {
      {0x1F, -32468},  // (32767 + 21) x 15 = 491820, modulo 65536
      {0x5F, 315},     // high = -low cancels it
      {0x4F, -32438},  // (-32767 + 21) x 15 = -491190, modulo 65536
  };
  for (const Case& c : cases) {
    auto m = FreshMachine();
    m->WriteSidRegister(24, c.modeVolume);
    // Low at 0x7FFF0000 contributes 32767 after the >> 16 scaling; with band 0 and nothing routed
    // in, high works out to -low.
    m->filter.low = 0x7FFF0000;
    EXPECT_EQ(RenderValues(*m, 1)[0], c.expected) << std::hex << int(c.modeVolume);
    // Cutoff 0 gives coefficient 0, so the integrators stay where they were put.
    EXPECT_EQ(m->filter.low, 0x7FFF0000);
  }
}

// Voice 3 is muted by bit 7 of register 24 and routed into a filter with no output mode, yet its
// phase still resets voice 1 through sync. For example, 367 x 733184 = 269078528, which is past
// 2^28 by 643072; that is where voice 3 wraps.
TEST(SidSynthesis, SilentVoice3StillSyncsVoice1) {
  auto m = FreshMachine();
  m->WriteSidRegister(24, 0x8F);
  m->WriteSidRegister(23, 0x04);   // voice 3 through the filter
  m->WriteSidRegister(15, 0x10);   // voice 3 frequency $1000: step 733184
  m->WriteSidRegister(18, 0x21);   // sawtooth, gate
  m->WriteSidRegister(1, 0x01);    // voice 1 frequency $0100: step 45824
  m->WriteSidRegister(4, 0x02);    // sync to voice 3
  int32_t sampleOutput = 0;
  // Voice 3 wraps on value 367 (phase 643072); voice 1 syncs on value 368
  // to (643072 x 45824 mod 2^32) / 733184.
  for (int16_t v : RenderValues(*m, 367, sampleOutput)) ASSERT_EQ(v, 14 * 15);
  EXPECT_EQ(m->osc[2].phase, 643072u);
  EXPECT_EQ(m->osc[0].phase, 16771584u);  // synced to 0 on value 1, free since
  EXPECT_EQ(RenderValues(*m, 1, sampleOutput)[0], 14 * 15);
  // 643072 x 45824 = 29468131328; mod 2^32 that is 3698327552, and divided by 733184 it gives 5044
  // after truncation.
  EXPECT_EQ(m->osc[0].phase, 5044u);
}

// Render with count 0 and a null buffer only recomputes the values derived from the registers.
TEST(SidSynthesis, CountZeroOnlyRefreshesParameters) {
  auto m = FreshMachine();
  RenderValues(*m, 10);
  m->WriteSidRegister(0, 0x34);
  m->WriteSidRegister(1, 0x12);
  m->WriteSidRegister(22, 0x10);
  m->WriteSidRegister(24, 0x3F);
  const SidOscillator before = m->osc[0];
  int32_t sampleOutput = 1234;
  m->Render(nullptr, 0, sampleOutput);
  // Frequency register $1234 times freqMul 179.
  EXPECT_EQ(m->osc[0].step, 0x1234u * 179u);
  // Cutoff high 0x10 with low 0 gives 0x10 x 4 = 64, and 64 times filterMul 32 gives 2048.
  EXPECT_EQ(m->filter.coefficient, 0x10 * 4 * 32);
  // Bit 0x20 of 0x3F enables the band output.
  EXPECT_EQ(m->filter.bandOn, 1);
  EXPECT_EQ(m->osc[0].phase, before.phase);
  EXPECT_EQ(m->osc[0].envelope, before.envelope);
  EXPECT_EQ(m->filter.band, 0);
  // With no values to render, the sample level is neither mixed in nor rewritten.
  EXPECT_EQ(sampleOutput, 1234);
}

TEST(SidSynthesis, ChunkedRenderMatchesOneCall) {
  // Registers, sample memory and the sample channel are set the same way for both machines, so any
  // difference comes only from how the render is split.
  auto setUp = [] {
    auto m = FreshMachine();
    const uint8_t regs[25] = {0x11, 0x22, 0x00, 0x08, 0x41, 0x09, 0xA4,   // pulse
                              0x33, 0x04, 0x00, 0x00, 0x15, 0x00, 0xF0,   // ring triangle
                              0x44, 0x0A, 0x00, 0x00, 0x83, 0x22, 0x55,   // noise, sync
                              0x03, 0x40, 0xF3, 0x7F};
    for (uint32_t r = 0; r < 25; ++r) m->WriteSidRegister(r, regs[r]);
    for (uint32_t a = 0x2000; a < 0x2400; ++a) m->memory[a] = uint8_t(a * 37);
    // Using the addresses Latch uses below, these writes set start $2000, end $2400 and period low
    // byte 0x40; then 0xFF on $D41D starts the channel.
    m->WriteMemory(0xD41E, 0x00);
    m->WriteMemory(0xD41F, 0x20);
    m->WriteMemory(0xD43D, 0x00);
    m->WriteMemory(0xD43E, 0x24);
    m->WriteMemory(0xD45D, 0x40);
    m->WriteMemory(0xD41D, 0xFF);
    return m;
  };
  auto whole = setUp();
  int32_t wholeSample = 0;
  const std::vector<int16_t> expected = RenderValues(*whole, 20000, wholeSample);

  auto chunked = setUp();
  int32_t chunkSample = 0;
  std::vector<int16_t> got;
  // Chunk sizes run 1, 8, 57, 400, 807, 665 and so on (size x 7 mod 997 + 1, so always 1 to 997),
  // cut to what remains, so calls end at many different offsets.
  for (int32_t size = 1; got.size() < expected.size(); size = size * 7 % 997 + 1) {
    const int32_t n = std::min<int32_t>(size, int32_t(expected.size() - got.size()));
    const std::vector<int16_t> part = RenderValues(*chunked, n, chunkSample);
    got.insert(got.end(), part.begin(), part.end());
  }
  EXPECT_EQ(got, expected);
  // The sample level carried in the caller's variable must end up the same as well.
  EXPECT_EQ(chunkSample, wholeSample);
}

// Sample channel fixture: $1000 = $9C, $1001 = $3F, $1002 = $E1; period 22
// fetches one nibble per value; nibble n sounds as (n - 7) x 1024 on top of
// the idle voices' 315.
class SampleChannel : public ::testing::Test {
 protected:
  // Runs after m is built by its member initializer and puts the three sample bytes in memory.
  void SetUp() override {
    m->memory[0x1000] = 0x9C;
    m->memory[0x1001] = 0x3F;
    m->memory[0x1002] = 0xE1;
  }
  // Writes each setting, low byte first, to its bus address; the channel starts only on a later
  // write to $D41D.
  void Latch(uint16_t start, uint16_t end, uint16_t period, uint8_t order, uint8_t repeats,
             uint16_t repeatAddr) {
    m->WriteMemory(0xD41E, start & 0xFF);
    m->WriteMemory(0xD41F, start >> 8);
    m->WriteMemory(0xD43D, end & 0xFF);
    m->WriteMemory(0xD43E, end >> 8);
    m->WriteMemory(0xD45D, period & 0xFF);
    m->WriteMemory(0xD45E, period >> 8);
    m->WriteMemory(0xD47D, order);
    m->WriteMemory(0xD43F, repeats);
    m->WriteMemory(0xD47E, repeatAddr & 0xFF);
    m->WriteMemory(0xD47F, repeatAddr >> 8);
  }
  // The rendered value when nibble n is heard over the idle voices.
  static int16_t Nibble(int n) { return int16_t(315 + (n - 7) * 1024); }

  std::unique_ptr<SidMachine> m = FreshMachine();
  int32_t sampleOutput = 0;
};

TEST_F(SampleChannel, LowHalfFirst) {
  Latch(0x1000, 0x1002, 22, 0, 0, 0);
  m->WriteMemory(0xD41D, 0xFF);
  const std::vector<int16_t> expected = {315, Nibble(0x9), Nibble(0xF), Nibble(0x3), 315, 315};
  EXPECT_EQ(RenderValues(*m, 6, sampleOutput), expected);
  // The low half of $1002 was fetched but never heard.
  EXPECT_EQ(sampleOutput, (0x1 - 7) * 1024);
  // After the end address the mix falls back to 315, even though sampleOutput keeps the last
  // fetched level. With no repeats, the channel stays active at $1002.
  EXPECT_EQ(m->samplePos, 0x1002);
  EXPECT_EQ(m->sampleActive, 1);
}

TEST_F(SampleChannel, HighHalfFirst) {
  Latch(0x1000, 0x1002, 22, 1, 0, 0);
  m->WriteMemory(0xD41D, 0xFF);
  // The first fetch already moves to $1001.
  const std::vector<int16_t> expected = {315, Nibble(0x3), Nibble(0xF), 315};
  EXPECT_EQ(RenderValues(*m, 4, sampleOutput), expected);
}

TEST_F(SampleChannel, OutputOutlastsTheMachineAndTriggers) {
  // The level is set before the trigger; 0xFE starts the channel, and the first value plays this
  // incoming level.
  sampleOutput = (0xE - 7) * 1024;
  Latch(0x1000, 0x1002, 22, 0, 0, 0);
  m->WriteMemory(0xD41D, 0xFE);
  EXPECT_EQ(RenderValues(*m, 1, sampleOutput)[0], Nibble(0xE));
}

TEST_F(SampleChannel, SlowPeriodHoldsEachNibble) {
  // 985248 / 100 = 9852 per value: the first fetch comes on the fifth value
  // (clock 49260 > 44100), the next on the ninth (clock 5160 + 4 x 9852).
  Latch(0x1000, 0x1002, 100, 0, 0, 0);
  m->WriteMemory(0xD41D, 0xFF);
  const std::vector<int16_t> out = RenderValues(*m, 10, sampleOutput);
  const std::vector<int16_t> expected = {315, 315, 315, 315, 315,
                                         Nibble(0x9), Nibble(0x9), Nibble(0x9), Nibble(0x9), Nibble(0xF)};
  EXPECT_EQ(out, expected);
}

TEST_F(SampleChannel, PeriodZeroHoldsItsPlace) {
  sampleOutput = (0xB - 7) * 1024;
  Latch(0x1000, 0x1002, 0, 0, 0, 0);
  m->WriteMemory(0xD41D, 0xFF);
  // With period 0 no fetch ever happens, so the incoming level 0xB is heard on all 100 values, and
  // the position, nibble and clock stay where the start left them.
  for (int16_t v : RenderValues(*m, 100, sampleOutput)) ASSERT_EQ(v, Nibble(0xB));
  EXPECT_EQ(m->samplePos, 0x1000);
  EXPECT_EQ(m->sampleNibble, 0);
  EXPECT_EQ(m->sampleClock, 0);
}

TEST_F(SampleChannel, RepeatCountPlaysTheRangeThatManyTimesThenSwitchesOff) {
  // One byte, $1000 ($9C): high half, low half per pass. A count of n gives
  // n passes in all: the first from the start, the rest from the repeat address.
  struct Case {
    uint8_t repeats;
    std::vector<int16_t> expected;
    // Only a count of 0 leaves the channel active after the range is played.
    int32_t activeAfter;
  } cases[] = {
      {0, {315, Nibble(0x9), 315, 315, 315, 315, 315}, 1},
      {1, {315, Nibble(0x9), 315, 315, 315, 315, 315}, 0},
      {2, {315, Nibble(0x9), Nibble(0xC), Nibble(0x9), 315, 315, 315}, 0},
      {3, {315, Nibble(0x9), Nibble(0xC), Nibble(0x9), Nibble(0xC), Nibble(0x9), 315}, 0},
  };
  for (const Case& c : cases) {
    auto fresh = FreshMachine();
    // Swaps in a new machine and reruns SetUp, so each case starts with the same memory and a
    // level of 0.
    m.swap(fresh);
    SetUp();
    sampleOutput = 0;
    Latch(0x1000, 0x1001, 22, 0, c.repeats, 0x1000);
    m->WriteMemory(0xD41D, 0xFF);
    EXPECT_EQ(RenderValues(*m, 7, sampleOutput), c.expected) << int(c.repeats);
    EXPECT_EQ(m->sampleActive, c.activeAfter) << int(c.repeats);
  }
}

TEST_F(SampleChannel, RepeatAddressInsideTheRange) {
  // $1000-$1002 with the repeat at $1001: 9 F 3, then F 3 again, then off.
  Latch(0x1000, 0x1002, 22, 0, 2, 0x1001);
  m->WriteMemory(0xD41D, 0xFF);
  const std::vector<int16_t> expected = {315,         Nibble(0x9), Nibble(0xF), Nibble(0x3),
                                         Nibble(0xF), Nibble(0x3), 315,         315};
  EXPECT_EQ(RenderValues(*m, 8, sampleOutput), expected);
  EXPECT_EQ(m->sampleActive, 0);
  // Switched off, a restart keeps it off; $FE plays it again.
  m->WriteMemory(0xD41D, 0x00);
  for (int16_t v : RenderValues(*m, 3, sampleOutput)) EXPECT_EQ(v, 315);
  m->WriteMemory(0xD41D, 0xFE);
  EXPECT_EQ(m->sampleActive, 1);
  // After 0xFE, the second value is the first nibble again.
  EXPECT_EQ(RenderValues(*m, 2, sampleOutput)[1], Nibble(0x9));
}

}  // namespace

namespace {

// Long renders through every way the synthesis can take a block: voices on
// their own (envelope runs, noise counted while unheard, steps of 2^23 and
// more, the test bit), sync and ring against a free voice or all three
// linked, the filter busy, resting or winding down, voice 3 off, and the
// sample channel. Each frame writes registers through the bus, then renders.
// The hashes are of the values as little-endian 16-bit integers, taken from
// the plain value-by-value rendering.
struct Frame {
  // The writes are applied in order through WriteMemory before count values are rendered.
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  int32_t count;
};

struct PathCase {
  const char* what;
  std::vector<Frame> frames;
  // The hex digest is compared as a string with Sha256Hex's result.
  const char* sha256;
};

std::vector<std::pair<uint16_t, uint8_t>> Voice(int v, uint16_t frequency, uint16_t pulse, uint8_t control,
                                                uint8_t attackDecay, uint8_t sustainRelease) {
  // Each voice's registers start 7 apart from $D400, for voice index v from 0 to 2.
  const uint16_t base = uint16_t(0xD400 + 7 * v);
  // The control byte goes last, so any gate change it makes comes after the frequency, pulse width
  // and envelope settings are already written.
  return {{base, uint8_t(frequency)},       {uint16_t(base + 1), uint8_t(frequency >> 8)},
          {uint16_t(base + 2), uint8_t(pulse)}, {uint16_t(base + 3), uint8_t(pulse >> 8)},
          {uint16_t(base + 5), attackDecay},   {uint16_t(base + 6), sustainRelease},
          {uint16_t(base + 4), control}};
}

// Concatenates the parts in the given order, so once applied, a later write to the same address
// overrides an earlier one.
std::vector<std::pair<uint16_t, uint8_t>> Join(std::initializer_list<std::vector<std::pair<uint16_t, uint8_t>>> parts) {
  std::vector<std::pair<uint16_t, uint8_t>> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(SidSynthesis, EveryRenderPathGivesTheValueByValueResult) {
  const PathCase cases[] = {
      {"envelope runs across calls",
       {{Join({Voice(0, 0x1234, 0x0800, 0x41, 0x59, 0x8A), Voice(1, 0x0456, 0, 0x11, 0x00, 0xF0),
               Voice(2, 0x2000, 0, 0x21, 0xC3, 0x43)}),
         3000},
        {{}, 1764},
        {{{0xD404, 0x40}, {0xD412, 0x20}}, 2500},
        {{{0xD404, 0x41}, {0xD406, 0x20}}, 700},
        {{{0xD40B, 0x10}}, 9000}},
       "0faf154a5382f8d5be2035738e0e7e1ce8159605245e06af5897ef7ba531a6f1"},
      {"noise counted while unheard, then heard",
       {{Join({Voice(0, 0x2345, 0, 0x11, 0x00, 0xF0), Voice(1, 0x8000, 0, 0x21, 0x22, 0xA0),
               Voice(2, 0x0123, 0, 0x41, 0x11, 0x80)}),
         4000},
        {{{0xD404, 0x81}, {0xD40B, 0x81}}, 3000},
        {{{0xD404, 0x11}}, 5000},
        {{{0xD404, 0x81}}, 2000}},
       "019c09da5508d44b8b4b6388d65c4456ae411a1f54a0c2ce1c7bede0ab888aec"},
      {"steps of 2^23 and more, voice 3 off",
       {{Join({Voice(0, 0xFFFF, 0, 0x81, 0x00, 0xF0), Voice(1, 0xC000, 0x0400, 0x41, 0x00, 0xF0),
               Voice(2, 0xFFFF, 0, 0x21, 0x00, 0xF0), {{0xD418, 0x8F}}}),
         3000},
        {{{0xD404, 0x11}, {0xD412, 0x81}}, 3000},
        {{{0xD418, 0x0F}}, 1000}},
       "1a42a9db855fe3e420963348b8b939d315dd2121027700b14271de3c1b2aae57"},
      {"test bit held, then released",
       {{Join({Voice(0, 0x3000, 0, 0x81, 0x00, 0xF0), Voice(1, 0x1000, 0, 0x19, 0x00, 0xF0)}), 1500},
        {{{0xD404, 0x89}, {0xD40B, 0x29}}, 1500},
        {{{0xD404, 0x81}, {0xD40B, 0x21}}, 3000}},
       "efe0e4779160d6fae34a0a458aea7e36de66bc2fddd062a152dce4aeed8bed95"},
      {"ring and sync against a free voice",
       {{Join({Voice(0, 0x1000, 0, 0x11, 0x00, 0xF0), Voice(1, 0x0C00, 0, 0x15, 0x00, 0xF0),
               Voice(2, 0x0500, 0, 0x23, 0x00, 0xF0)}),
         3000},
        {{{0xD40B, 0x11}, {0xD404, 0x13}}, 3000},
        {{{0xD404, 0x11}, {0xD412, 0x21}, {0xD40B, 0x43}}, 3000},
        {{{0xD40B, 0x41}, {0xD404, 0x17}, {0xD412, 0x29}}, 3000}},
       "1c29273f619f285f234790c093ca15d37aa7ac446ccd4c6c499c8b631367955a"},
      {"all three linked, voice 3 off",
       {{Join({Voice(0, 0x1000, 0x0800, 0x43, 0x00, 0xF0), Voice(1, 0x0C00, 0, 0x15, 0x00, 0xF0),
               Voice(2, 0x0A44, 0, 0x83, 0x22, 0x55), {{0xD418, 0x8F}}}),
         4000},
        {{{0xD418, 0x0F}}, 4000}},
       "123c5d04da99c6546ec2fd7a2a8f5a8b59f26d66999ee6f545b8dd049fbb1f3b"},
      {"filter busy, resting, then winding down",
       {{Join({Voice(0, 0x1000, 0, 0x21, 0x00, 0xF0), Voice(1, 0x2000, 0x0800, 0x41, 0x00, 0xF0),
               {{0xD415, 0x07}, {0xD416, 0x40}, {0xD417, 0xF3}, {0xD418, 0x7F}}}),
         4000},
        {{{0xD417, 0xF0}}, 4000},
        {{{0xD417, 0x01}, {0xD418, 0x1F}}, 100},
        {{{0xD417, 0x00}}, 6000}},
       "3cb1985b7523da9130be832b7a5f62ce7e7dc6efd478e8fab946987ae7a0c9f9"},
      {"sample channel over several calls",
       {{Join({Voice(0, 0x1000, 0, 0x11, 0x00, 0xF0),
               {{0xD41E, 0x00}, {0xD41F, 0x20}, {0xD43D, 0x00}, {0xD43E, 0x24}, {0xD45D, 0x40}, {0xD43F, 0x03},
                {0xD47F, 0x21}, {0xD41D, 0xFF}}}),
         3000},
        {{}, 5000},
        {{{0xD41D, 0xFD}}, 1000}},
       "25ec80f587c32a3e7c18214ca5eb66466615a05a6526bedad18796b2c91fcf8d"},
  };
  for (const PathCase& c : cases) {
    auto m = FreshMachine();
    // The same sample data pattern as the chunked test, read by the sample-channel case.
    for (uint32_t a = 0x2000; a < 0x2400; ++a) m->memory[a] = uint8_t(a * 37);
    int32_t sampleOutput = 0;
    std::vector<int16_t> values;
    // One sampleOutput runs through all frames, so the sample level carries across calls.
    for (const Frame& f : c.frames) {
      for (const auto& [address, value] : f.writes) m->WriteMemory(address, value);
      const std::vector<int16_t> part = RenderValues(*m, f.count, sampleOutput);
      values.insert(values.end(), part.begin(), part.end());
    }
    // Hashes the raw bytes of the values, two bytes per value.
    EXPECT_EQ(Sha256Hex(values.data(), values.size() * sizeof(int16_t)), c.sha256) << c.what;
  }
}

}  // namespace
