// What playback costs: the stream callback serving 4,096-byte requests (2,048
// values, 23.2 ms as heard) for a playing tune, as a share of one core.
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

void StreamCallback(benchmark::State& state, const std::string& file) {
  std::ifstream in(std::string(CORVINEL_TESTDATA) + "/psid/" + file, std::ios::binary);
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
}

BENCHMARK_CAPTURE(StreamCallback, Calypso, std::string("Calypso.sid"));
BENCHMARK_CAPTURE(StreamCallback, Mission_X, std::string("Mission_X.sid"));
BENCHMARK_CAPTURE(StreamCallback, Street_Hawk, std::string("Street_Hawk.sid"));

}  // namespace
