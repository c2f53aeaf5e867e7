// Tune playback throughput as a multiple of real time (88,200 values a second):
// one play call plus one 50 Hz frame of Render per iteration; each real tune
// and the built-in tune as the stream callback plays them; and what a play
// routine that never returns costs per frame under the play step bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tuneplayer/sid_machine.h"
#include "tuneplayer/sid_player.h"

namespace {

constexpr double kValuesPerSecond = 88200.0;
constexpr int32_t kFrameValues = 1764;
constexpr uint32_t kRequestBytes = 4096;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SetRealTime(benchmark::State& state, int64_t values) {
  state.SetItemsProcessed(values);
  state.counters["x_realtime"] =
      benchmark::Counter(double(values) / kValuesPerSecond, benchmark::Counter::kIsRate);
}

struct LoadedTune {
  std::unique_ptr<SidMachine> machine = std::make_unique<SidMachine>();
  uint16_t play = 0;
};

LoadedTune Load(const std::string& path) {
  const std::vector<uint8_t> file = ReadFile(path);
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
  SetRealTime(state, state.iterations() * kFrameValues);
}

void BM_TestTunePlayAndRender(benchmark::State& state) { PlayAndRender(state, CORVINEL_TEST_TUNE); }

// Song 0 through the stream callback in 4,096-byte requests, as it is heard.
void StreamTune(benchmark::State& state, const std::string& path) {
  const std::vector<uint8_t> tune = ReadFile(path);
  SIDBASS* player = SidBassCreate();
  if (SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size())) == 0) {
    state.SkipWithError("tune refused");
    SidFree(player);
    return;
  }
  SidStartSong(player, 0);
  std::vector<int16_t> buffer(kRequestBytes / 2);
  for (auto _ : state) {
    SidBassStreamProc(0, buffer.data(), kRequestBytes, player);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  SidFree(player);
  SetRealTime(state, state.iterations() * int64_t(kRequestBytes / 2));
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

BENCHMARK(BM_TestTunePlayAndRender);
#define REAL_TUNE(name) BENCHMARK_CAPTURE(StreamTune, name, std::string(CORVINEL_TESTDATA) + "/psid/" #name ".sid")
REAL_TUNE(Calypso);
REAL_TUNE(Commando);
REAL_TUNE(Mission_X);
REAL_TUNE(Street_Hawk);
REAL_TUNE(Young_Ones);
BENCHMARK_CAPTURE(StreamTune, Remark_Music, std::string(CORVINEL_BUILTIN_TUNE));
BENCHMARK(BM_EndlessPlayRoutine)->Unit(benchmark::kMillisecond);
