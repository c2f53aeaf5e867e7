// What one stream request costs when the tune works against the player, beside
// a real tune: play routines that never return or that return just under the
// per-call step bound, with timer-based frames of 2 values, so a 4,096-byte
// request (2,048 values, 23.2 ms as heard) holds 1,024 frames. The main
// thread's Pause, Stop, Play and Load wait for a running request: how long
// Pause waits is measured on SDL's silent driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_stream.h"
#include "tests/tuneplayer/tune_files.h"
#include "tests/tuneplayer/tune_fixture.h"
#include "tuneplayer/sid_player.h"
#include "tuneplayer/tsid.h"

namespace {

constexpr uint32_t kRequestBytes = 4096;
constexpr double kValuesPerSecond = 88200.0;

enum class Play { kReturns, kReturnsUnderTheBound, kNeverReturns };

// Serves requests to a started player; counts what a request costs and how
// many play calls it made.
void ServeRequests(benchmark::State& state, SIDBASS* player, const uint8_t* playCount) {
  std::vector<int16_t> buffer(kRequestBytes / 2);
  const auto calls = [&] { return playCount ? playCount[0] + 256 * playCount[1] : 0; };
  int64_t playCalls = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const int before = calls();
    SidBassStreamProc(0, buffer.data(), kRequestBytes, player);
    playCalls += (calls() - before + 65536) % 65536;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  const double heard = double(state.iterations()) * (kRequestBytes / 2) / kValuesPerSecond;
  state.counters["x_realtime"] = heard / spent.count();
  if (playCount) state.counters["play_calls"] = double(playCalls) / double(state.iterations());
}

// The crafted tune's file, with the bytes its play routine reads loaded
// along with its code: frames of 2 values, the shortest there are.
std::vector<uint8_t> CraftedTuneFile(Play play) {
  std::vector<uint8_t> file = MakeTune({.speed = 1});
  const auto at = [&file](uint16_t address) -> uint8_t& {
    const size_t offset = 0x7E + address - 0x1000;  // behind the header and the load address
    if (file.size() <= offset) file.resize(offset + 1);
    return file[offset];
  };
  at(kTimerSource) = 23;
  at(kPlayNeverReturns) = play == Play::kNeverReturns ? 1 : 0;
  if (play == Play::kReturnsUnderTheBound) {
    at(kPlayDelay) = kPlay199999Steps.firstPass;
    at(kPlayDelay + 1) = kPlay199999Steps.passes;
  }
  return file;
}

void CraftedTune(benchmark::State& state, Play play) {
  const std::vector<uint8_t> tune = CraftedTuneFile(play);
  SIDBASS* player = SidBassCreate();
  SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size()));
  SidStartSong(player, 0);
  ServeRequests(state, player, player->machine->memory + kPlayCount);
  SidFree(player);
}

// How long TSID's Pause waits for the request running on the audio thread,
// some milliseconds after Play.
void PauseWhilePlaying(benchmark::State& state, const TuneSource& source) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!Audio().Init(44100)) {
    state.SkipWithError("no audio");
    return;
  }
  InitSidBassModule();
  std::shared_ptr<TSID> sid = TSID::Load(source);
  double longest = 0;
  for (auto _ : state) {
    sid->Play(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto start = std::chrono::steady_clock::now();
    sid->Pause();
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(waited.count());
    longest = std::max(longest, waited.count());
  }
  sid->Free();
  state.counters["longest_ms"] = 1000 * longest;
}

void PauseCraftedTune(benchmark::State& state, Play play) {
  const std::vector<uint8_t> file = CraftedTuneFile(play);
  std::istringstream in(std::string(file.begin(), file.end()));
  PauseWhilePlaying(state, &in);
}

void PauseRealTune(benchmark::State& state, const char* file) { PauseWhilePlaying(state, TunePath(file)); }

void RealTune(benchmark::State& state, const char* file) {
  const std::vector<uint8_t> tune = ReadTune(file);
  SIDBASS* player = SidBassCreate();
  if (SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size())) == 0) {
    state.SkipWithError("tune refused");
  } else {
    SidStartSong(player, 0);
    ServeRequests(state, player, nullptr);
  }
  SidFree(player);
}

BENCHMARK_CAPTURE(CraftedTune, PlayNeverReturns, Play::kNeverReturns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CraftedTune, PlayReturnsAfter199999Steps, Play::kReturnsUnderTheBound)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CraftedTune, PlayReturns, Play::kReturns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RealTune, Mission_X, "Mission_X.sid")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PauseCraftedTune, PlayReturnsAfter199999Steps, Play::kReturnsUnderTheBound)
    ->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PauseRealTune, Mission_X, "Mission_X.sid")
    ->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
