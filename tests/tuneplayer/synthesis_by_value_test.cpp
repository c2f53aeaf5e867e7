// Render, which works a block at a time, against the per-value steps alone,
// over long seeded random register traffic: sync, ring, the test bit, noise,
// the filter, voice 3 off, the sample channel, and calls of every length.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tuneplayer/fresh_machine.h"
#include "tuneplayer/synthesis_steps.h"

namespace {

using namespace synthesis;

// The synthesis value by value, in the per-value order: each voice against
// its reference (voice 1 against voice 3 as it stood after the previous
// value), the filter and mix, then the sample channel.
void RenderByValue(SidMachine& m, int16_t* out, int32_t count, int32_t& sampleOutput) {
  m.Render(nullptr, 0, sampleOutput);  // the per-call parameters only
  const int32_t clockStep = SampleClockStep(m);
  int32_t band = m.filter.band;
  int32_t low = m.filter.low;
  for (int32_t i = 0; i < count; ++i) {
    int32_t input = 0;
    int32_t direct = 0;
    for (int v = 0; v < 3; ++v) {
      SidOscillator& o = m.osc[v];
      const uint32_t w = ClockVoice(o, m.osc[(v + 2) % 3]);
      if (v == 2 && !m.filter.voice3On) continue;
      (o.filtered ? input : direct) += VoiceLevel(w, o.envelope);
    }
    out[i] = FilterAndMixValue(m.filter, input, direct, band, low);
    AddSampleValue(m, clockStep, sampleOutput, out[i]);
  }
  m.filter.band = band;
  m.filter.low = low;
}

// Register writes and call lengths from a seeded generator; raw draws only,
// so every standard library gives the same traffic.
class Traffic {
 public:
  explicit Traffic(uint32_t seed) : random_(seed) {}

  std::vector<std::pair<uint16_t, uint8_t>> Writes() {
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    for (uint32_t n = Below(7); n > 0; --n) {
      const uint16_t voice = uint16_t(0xD400 + 7 * Below(3));
      switch (Below(8)) {
        case 0: case 1: writes.push_back({uint16_t(voice + 4), Control()}); break;
        case 2: writes.push_back({uint16_t(voice + Below(4)), Byte()}); break;  // frequency, pulse width
        case 3: writes.push_back({uint16_t(voice + 5 + Below(2)), Byte()}); break;  // envelope
        case 4: writes.push_back({uint16_t(0xD415 + Below(3)), Byte()}); break;  // cutoff, resonance, routing
        case 5: writes.push_back({0xD418, Byte()}); break;                       // modes, voice 3 off, volume
        case 6: Sample(writes); break;
        default: break;  // fewer writes this frame
      }
    }
    return writes;
  }

  int32_t Count() {
    const int32_t lengths[] = {0, 1, 2, 2047, 2048, 2049, 4097};
    if (OneIn(3)) return lengths[Below(std::size(lengths))];
    return int32_t(Below(3000));
  }

 private:
  uint32_t Below(size_t n) { return random_() % uint32_t(n); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }
  uint8_t Byte() { return uint8_t(random_()); }

  // Waveforms at random; the gate mostly set, sync and ring often, the test
  // bit now and then.
  uint8_t Control() {
    uint8_t c = Byte() & (kTriangle | kSawtooth | kPulse | kNoise);
    if (!OneIn(4)) c |= kGate;
    if (OneIn(3)) c |= kSync;
    if (OneIn(3)) c |= kRing;
    if (OneIn(8)) c |= kTest;
    return c;
  }

  // New latches over the bytes at $2000-$27FF, then a trigger.
  void Sample(std::vector<std::pair<uint16_t, uint8_t>>& writes) {
    const uint16_t start = uint16_t(0x2000 + Below(0x400));
    const uint16_t end = uint16_t(start + Below(0x300) - 0x20);  // now and then before its start
    const uint16_t periods[] = {0, 1, 22, 64, 300, uint16_t(random_())};
    const uint16_t period = periods[Below(std::size(periods))];
    const uint16_t repeatAt = uint16_t(start + Below(0x40));
    const uint8_t triggers[] = {0x00, 0xFD, 0xFE, 0xFF, Byte()};
    writes.insert(writes.end(), {{0xD41E, uint8_t(start)},
                                 {0xD41F, uint8_t(start >> 8)},
                                 {0xD43D, uint8_t(end)},
                                 {0xD43E, uint8_t(end >> 8)},
                                 {0xD45D, uint8_t(period)},
                                 {0xD45E, uint8_t(period >> 8)},
                                 {0xD43F, uint8_t(Below(4))},
                                 {0xD47D, uint8_t(Below(2))},
                                 {0xD47E, uint8_t(repeatAt)},
                                 {0xD47F, uint8_t(repeatAt >> 8)},
                                 {0xD41D, triggers[Below(std::size(triggers))]}});
  }

  std::mt19937 random_;
};

// The first field of the carried state in which two machines differ, or "".
std::string StateDifference(const SidMachine& a, int32_t aOutput, const SidMachine& b, int32_t bOutput) {
  std::ostringstream d;
  for (int v = 0; v < 3 && d.str().empty(); ++v) {
    const SidOscillator& x = a.osc[v];
    const SidOscillator& y = b.osc[v];
    if (x.phase != y.phase) d << "voice " << v + 1 << " phase";
    else if (x.envelope != y.envelope) d << "voice " << v + 1 << " envelope";
    else if (x.envelopePhase != y.envelopePhase) d << "voice " << v + 1 << " envelopePhase";
    else if (x.noiseClock != y.noiseClock) d << "voice " << v + 1 << " noiseClock";
    else if (x.noiseShift != y.noiseShift) d << "voice " << v + 1 << " noiseShift";
    else if (x.noiseOutput != y.noiseOutput) d << "voice " << v + 1 << " noiseOutput";
  }
  if (!d.str().empty()) return d.str();
  if (a.filter.band != b.filter.band || a.filter.low != b.filter.low) return "filter integrators";
  if (a.sampleActive != b.sampleActive || a.samplePos != b.samplePos || a.sampleClock != b.sampleClock ||
      a.sampleNibble != b.sampleNibble || a.sampleRepeats != b.sampleRepeats || aOutput != bOutput) {
    return "sample channel";
  }
  return "";
}

TEST(SynthesisByValue, RandomRegisterTrafficRendersAsValueByValue) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Traffic traffic(seed);
    auto block = FreshMachine();
    auto byValue = FreshMachine();
    for (uint32_t a = 0x2000; a < 0x2800; ++a) block->memory[a] = byValue->memory[a] = uint8_t(a * 37 + (a >> 8));
    int32_t blockOutput = 0;
    int32_t byValueOutput = 0;
    int64_t rendered = 0;
    for (int frame = 0; frame < 1000; ++frame) {
      for (const auto& [address, value] : traffic.Writes()) {
        block->WriteMemory(address, value);
        byValue->WriteMemory(address, value);
      }
      const int32_t count = traffic.Count();
      std::vector<int16_t> got(count), expected(count);
      block->Render(got.data(), count, blockOutput);
      RenderByValue(*byValue, expected.data(), count, byValueOutput);
      for (int32_t i = 0; i < count; ++i) {
        if (got[i] != expected[i]) {
          FAIL() << "value " << rendered + i << " (frame " << frame << ", value " << i << " of " << count
                 << ") is " << got[i] << " from Render, " << expected[i] << " value by value";
        }
      }
      const std::string state = StateDifference(*block, blockOutput, *byValue, byValueOutput);
      ASSERT_EQ(state, "") << "after frame " << frame << " (values up to " << rendered + count << ")";
      rendered += count;
    }
    EXPECT_GT(rendered, 1'000'000);
  }
}

}  // namespace
