// What one stream request costs when the tune works against the player: a
// play routine that never returns, with timer-based frames of 2 values, so a
// 4,096-byte request (2,048 values, 23.2 ms as heard) holds 1,024 frames. The
// main thread's Pause, Stop, Play and Load wait for a running request.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/tuneplayer/tune_fixture.h"
#include "tuneplayer/sid_player.h"

namespace {

constexpr uint32_t kRequestBytes = 4096;

void StreamRequest(benchmark::State& state, bool playReturns) {
  const std::vector<uint8_t> tune = MakeTune({.speed = 1});
  SIDBASS* player = SidBassCreate();
  SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size()));
  player->machine->memory[kTimerSource] = 23;  // the shortest frame: 2 values
  player->machine->memory[kPlayNeverReturns] = playReturns ? 0 : 1;
  SidStartSong(player, 0);
  std::vector<int16_t> buffer(kRequestBytes / 2);
  for (auto _ : state) {
    SidBassStreamProc(0, buffer.data(), kRequestBytes, player);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  SidFree(player);
}

BENCHMARK_CAPTURE(StreamRequest, PlayNeverReturns, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StreamRequest, PlayReturns, true)->Unit(benchmark::kMillisecond);

}  // namespace
