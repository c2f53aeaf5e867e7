// Render throughput as a multiple of real time: the stream consumes 88,200
// values per second (44100 Hz stereo, one value per 16-bit slot).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tuneplayer/sid_machine.h"

namespace {

constexpr double kValuesPerSecond = 88200.0;
constexpr int32_t kFrameValues = 1764;  // one 50 Hz frame

std::unique_ptr<SidMachine> QuietMachine() {
  auto m = std::make_unique<SidMachine>();
  m->SetMixFrequency(44100);
  m->WriteSidRegister(24, 15);
  return m;
}

// Every voice busy, with sync, ring, noise, the filter in all modes and the
// sample channel playing: the most work one value can take.
std::unique_ptr<SidMachine> BusyMachine() {
  auto m = QuietMachine();
  const uint8_t regs[25] = {0x11, 0x22, 0x00, 0x08, 0x43, 0x09, 0xA4,
                            0x33, 0x04, 0x00, 0x00, 0x35, 0x00, 0xF0,
                            0x44, 0x0A, 0x00, 0x00, 0x83, 0x22, 0x55,
                            0x03, 0x40, 0xF3, 0x7F};
  for (uint32_t r = 0; r < 25; ++r) m->WriteSidRegister(r, regs[r]);
  for (uint32_t a = 0x2000; a < 0xC000; ++a) m->memory[a] = uint8_t(a * 37);
  // $2000-$C000, period 64, repeating from $2000 255 times.
  const uint32_t sample[][2] = {{0xD41E, 0x00}, {0xD41F, 0x20}, {0xD43D, 0x00}, {0xD43E, 0xC0},
                                {0xD45D, 0x40}, {0xD43F, 0xFF}, {0xD47F, 0x20}};
  for (const auto& w : sample) m->WriteMemory(w[0], w[1]);
  m->WriteMemory(0xD41D, 0xFF);
  return m;
}

void Run(benchmark::State& state, std::unique_ptr<SidMachine> m) {
  std::vector<int16_t> out(kFrameValues);
  int32_t sampleOutput = 0;
  for (auto _ : state) {
    m->Render(out.data(), kFrameValues, sampleOutput);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrameValues);
  state.counters["x_realtime"] = benchmark::Counter(
      double(state.iterations()) * kFrameValues / kValuesPerSecond, benchmark::Counter::kIsRate);
}

void BM_RenderIdle(benchmark::State& state) { Run(state, QuietMachine()); }
void BM_RenderBusy(benchmark::State& state) { Run(state, BusyMachine()); }

}  // namespace

BENCHMARK(BM_RenderIdle);
BENCHMARK(BM_RenderBusy);
