// What playback costs: the stream callback serving 4,096-byte requests (2,048
// values, 23.2 ms as heard) for song 0 of each real tune and of the built-in
// tune, as a share of one core and as a multiple of real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tuneplayer/sid_player.h"

namespace {

constexpr double kValuesPerSecond = 88200.0;
constexpr uint32_t kRequestBytes = 4096;

void StreamCallback(benchmark::State& state, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> tune((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SIDBASS* player = SidBassCreate();
  if (SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size())) == 0) {
    state.SkipWithError("tune refused");
    SidFree(player);
    return;
  }
  SidStartSong(player, 0);
  std::vector<int16_t> buffer(kRequestBytes / 2);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    SidBassStreamProc(0, buffer.data(), kRequestBytes, player);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  SidFree(player);
  // Seconds of computing per second of sound, in percent of one core.
  const double heard = double(state.iterations()) * (kRequestBytes / 2) / kValuesPerSecond;
  state.counters["core_percent"] = 100.0 * spent.count() / heard;
  state.counters["x_realtime"] = heard / spent.count();
}

#define REAL_TUNE(name) \
  BENCHMARK_CAPTURE(StreamCallback, name, std::string(CORVINEL_TESTDATA) + "/psid/" #name ".sid")
REAL_TUNE(Calypso);
REAL_TUNE(Commando);
REAL_TUNE(Mission_X);
REAL_TUNE(Street_Hawk);
REAL_TUNE(Young_Ones);
BENCHMARK_CAPTURE(StreamCallback, Remark_Music, std::string(CORVINEL_BUILTIN_TUNE));

}  // namespace
