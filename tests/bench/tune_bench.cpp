// Tune playback throughput as a multiple of real time (88,200 values a second):
// one play call plus one 50 Hz frame of Render per iteration, for the test
// tune and four real tunes; and what a play routine that never returns costs
// per frame under the play step bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tuneplayer/sid_machine.h"

namespace {

constexpr double kValuesPerSecond = 88200.0;
constexpr int32_t kFrameValues = 1764;

struct LoadedTune {
  std::unique_ptr<SidMachine> machine = std::make_unique<SidMachine>();
  uint16_t play = 0;
};

LoadedTune Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LoadedTune t;
  t.machine->ResetMachine();
  uint16_t init;
  uint8_t currentSong, lastSong, speedFlags;
  char name[32], author[32], released[32];
  if (t.machine->LoadPsid(file.data(), static_cast<int32_t>(file.size()), init, t.play, currentSong, lastSong,
                          speedFlags, name, author, released) == 0) {
    return t;
  }
  t.machine->CallRoutine(init, currentSong);
  return t;
}

void PlayAndRender(benchmark::State& state, const std::string& path) {
  LoadedTune t = Load(path);
  if (t.play == 0) {
    state.SkipWithError("tune not loaded");
    return;
  }
  std::vector<int16_t> out(kFrameValues);
  int32_t sampleOutput = 0;
  for (auto _ : state) {
    t.machine->CallRoutine(t.play, 0, SidMachine::kPlayStepBound);
    t.machine->Render(out.data(), kFrameValues, sampleOutput);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrameValues);
  state.counters["x_realtime"] = benchmark::Counter(
      double(state.iterations()) * kFrameValues / kValuesPerSecond, benchmark::Counter::kIsRate);
}

// JMP * as the play routine: each frame runs the whole step bound.
void BM_EndlessPlayRoutine(benchmark::State& state) {
  auto m = std::make_unique<SidMachine>();
  m->ResetMachine();
  const uint8_t jmpSelf[] = {0x4C, 0x00, 0x10};
  std::memcpy(m->memory + 0x1000, jmpSelf, sizeof jmpSelf);
  for (auto _ : state) benchmark::DoNotOptimize(m->CallRoutine(0x1000, 0, SidMachine::kPlayStepBound));
  state.SetItemsProcessed(state.iterations() * SidMachine::kPlayStepBound);
}

}  // namespace

BENCHMARK_CAPTURE(PlayAndRender, test_tune, std::string(CORVINEL_TEST_TUNE));
// The real tunes with a play address of their own (Mission_X installs its
// play routine through a vector instead).
#define REAL_TUNE(name) \
  BENCHMARK_CAPTURE(PlayAndRender, name, std::string(CORVINEL_TESTDATA) + "/psid/" #name ".sid")
REAL_TUNE(Calypso);
REAL_TUNE(Commando);
REAL_TUNE(Street_Hawk);
REAL_TUNE(Young_Ones);
BENCHMARK(BM_EndlessPlayRoutine)->Unit(benchmark::kMillisecond);
