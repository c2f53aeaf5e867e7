#include "tuneplayer/sid_player.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/audio_stream.h"
#include "platform/latin1.h"

namespace {

constexpr int32_t kDefaultFrame = 1764;  // 20 ms of 44100 Hz stereo
constexpr int32_t kLongestFrame = 5940;  // timer $FFFF
// The largest request one fill serves: the last frame added must still fit.
constexpr int32_t kLargestFill = SIDBASS::kFifoSize - kLongestFrame;

// Values in the next tune frame, from the CIA 1 timer A bytes the tune's code
// last wrote (plain memory here; there is no timer chip). 19,456 timer counts
// are taken as 20 ms.
int32_t FrameLength(const SIDBASS& player) {
  const uint8_t* memory = player.machine->memory;
  const uint64_t timer = memory[0xDC04] + 256u * memory[0xDC05];
  const uint64_t micros = timer * 20000 / 19456;
  if (micros == 0 || player.speedFlags == 0) return kDefaultFrame;
  const auto length = static_cast<int32_t>(2 * (44100 * micros / 1000000));
  // Timer values 1 to 22 would give empty frames, and the fill would never end.
  return length == 0 ? kDefaultFrame : length;
}

// The steps that all play calls of one stream request may run together. A
// real C64 runs 985,248 cycles a second, 11.2 for each value heard, and no
// instruction takes fewer than 2, so its play routine runs at most 5.6 steps
// per value of its frame. The budget allows 100 steps per value asked for,
// and never less than one whole play call, since the call that opens a frame
// runs ahead of the request: 204,800 steps for the stream's requests of 2,048
// values (23.2 ms as heard), where a C64 runs fewer than 11,500, or 45,000
// counting the longest frame's call. A request of a tune working against the
// player then costs a millisecond or two.
constexpr uint64_t kPlayStepsPerValue = 100;

uint64_t PlayStepBudget(uint32_t want) {
  return std::max<uint64_t>(SidMachine::kPlayStepBound, kPlayStepsPerValue * want);
}

// Hands out want values (at most kLargestFill), rendering whole frames as
// needed and keeping the rest for the next request. Each play call may run
// what is left of the request's budget, up to the per-call bound; once a call
// is cut off or the budget is spent, the request's remaining frames render
// without calling it again, so a tune costs at most its budget per request
// however short its frames, and the main thread never waits longer for it.
void Serve(SIDBASS& player, int16_t* out, int32_t want, uint64_t& playSteps) {
  while (player.fifoCount < want) {
    if (playSteps > 0) {
      const auto bound = static_cast<uint32_t>(std::min<uint64_t>(playSteps, SidMachine::kPlayStepBound));
      const SidMachine::RoutineRun run = player.machine->CallRoutine(player.playAddress, 0, bound);
      playSteps = run.ended ? playSteps - run.steps : 0;
    }
    const int32_t length = FrameLength(player);
    player.machine->Render(player.fifo + player.fifoCount, length, OrbSID::sampleOutput);
    player.fifoCount += length;
  }
  std::memcpy(out, player.fifo, sizeof(int16_t) * want);
  player.fifoCount -= want;
  std::memmove(player.fifo, player.fifo + want, sizeof(int16_t) * player.fifoCount);
}

// The header texts are Latin-1: up to the first zero byte, at most 32.
std::string TextField(const char (&field)[32]) {
  return Latin1ToUtf8(std::string_view(field, strnlen(field, sizeof field)));
}

}  // namespace

void OrbSID::ResetPlayer() {
  machine.reset();
  machine = std::make_unique<SidMachine>();
  machine->ResetMachine();
  initAddress = 0;
  playAddress = 0;
  currentSong = 0;
  lastSong = 0;
  speedFlags = 0;
  isPlaying = 0;
}

void SIDBASS::ResetPlayer() {
  OrbSID::ResetPlayer();
  fifoCount = 0;
}

SIDBASS* SidBassCreate() { return new SIDBASS; }

void SidFree(SIDBASS* player) { delete player; }

uint32_t SidBassCreateStream(int32_t frequency, int32_t channels, int32_t flags, SIDBASS* player) {
  return Audio().StreamCreate(frequency, channels, flags, SidBassStreamProc, player);
}

uint32_t SidLoadTune(SIDBASS* player, const uint8_t* data, int32_t length) {
  player->ResetPlayer();
  return player->machine->LoadPsid(data, length, player->initAddress, player->playAddress, player->currentSong,
                                   player->lastSong, player->speedFlags, player->name, player->author,
                                   player->released);
}

int32_t SidTrackCount(SIDBASS* player) { return player->lastSong + 1; }

void SidStartSong(SIDBASS* player, int32_t song) {
  player->currentSong = static_cast<uint8_t>(song);
  player->machine->CallRoutine(player->initAddress, player->currentSong);
  player->isPlaying = 1;
}

void SidStopSong(SIDBASS* player) {
  player->machine->CallRoutine(player->initAddress, player->currentSong);
  player->isPlaying = 0;
}

std::string SidSongName(SIDBASS* player) { return TextField(player->name); }
std::string SidSongAuthor(SIDBASS* player) { return TextField(player->author); }
std::string SidSongReleased(SIDBASS* player) { return TextField(player->released); }

uint32_t SidBassStreamProc(uint32_t /*handle*/, void* buffer, uint32_t length, void* user) {
  auto& player = *static_cast<SIDBASS*>(user);
  auto* out = static_cast<int16_t*>(buffer);
  uint32_t want = length / 2;
  if (player.isPlaying == 0) {
    std::memset(out, 0, sizeof(int16_t) * want);
    return length;
  }
  // Requests larger than the FIFO can take are served in parts.
  uint64_t playSteps = PlayStepBudget(want);
  while (want > 0) {
    const auto part = static_cast<int32_t>(std::min<uint32_t>(want, kLargestFill));
    Serve(player, out, part, playSteps);
    out += part;
    want -= static_cast<uint32_t>(part);
  }
  return length;
}
