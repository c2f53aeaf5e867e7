/*
 * Checks the player API around SIDBASS: creation, loading, texts, start and stop, and
 * SidBassStreamProc. The callback runs the play routine once per frame, renders that frame into a
 * FIFO, hands out the values asked for and keeps the rest. Tunes come from MakeTune, whose
 * routines leave counters and the init accumulator in memory for the tests to read. A twin player,
 * loaded the same way and driven frame by frame, renders what the callback should return.
 */
#include "tuneplayer/sid_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/tuneplayer/tune_fixture.h"

namespace {

// This deleter lets Player hold a SIDBASS and release it through SidFree.
struct PlayerDeleter {
  void operator()(SIDBASS* player) const { SidFree(player); }
};
using Player = std::unique_ptr<SIDBASS, PlayerDeleter>;

// Every load in these tests must return $1000.
Player Loaded(const TuneHeader& header = {}) {
  Player player(SidBassCreate());
  const std::vector<uint8_t> tune = MakeTune(header);
  EXPECT_EQ(SidLoadTune(player.get(), tune.data(), static_cast<int32_t>(tune.size())), 0x1000u);
  return player;
}

void SetTimer(SIDBASS* player, uint16_t timer) {
  player->machine->memory[kTimerSource] = timer & 0xFF;
  player->machine->memory[kTimerSource + 1] = timer >> 8;
}

// The buffer gets one spare value so an odd byte count still fits: 3 bytes need two values. The
// callback must report every byte asked for, and the spare value is then dropped unread.
std::vector<int16_t> Request(SIDBASS* player, uint32_t bytes) {
  std::vector<int16_t> buffer(bytes / 2 + 1, 0x5555);
  EXPECT_EQ(SidBassStreamProc(7, buffer.data(), bytes, player), bytes);
  buffer.pop_back();
  return buffer;
}

// What the callback must hand out: play routine, then one frame rendered,
// straight on a second machine.
std::vector<int16_t> RenderFrames(SIDBASS* twin, int frames, int32_t frameLength) {
  // Each frame is one play call and then a render of frameLength values, using the process-wide
  // OrbSID::sampleOutput.
  std::vector<int16_t> values;
  for (int f = 0; f < frames; ++f) {
    twin->machine->CallRoutine(twin->playAddress, 0);
    std::vector<int16_t> frame(frameLength);
    twin->machine->Render(frame.data(), frameLength, OrbSID::sampleOutput);
    values.insert(values.end(), frame.begin(), frame.end());
  }
  return values;
}

// SidFree accepts a null player.
TEST(SidBassCreate, StartsEmpty) {
  Player player(SidBassCreate());
  EXPECT_EQ(player->initAddress, 0);
  EXPECT_EQ(player->playAddress, 0);
  EXPECT_EQ(player->currentSong, 0);
  EXPECT_EQ(player->lastSong, 0);
  EXPECT_EQ(player->speedFlags, 0);
  EXPECT_EQ(player->isPlaying, 0);
  EXPECT_EQ(player->fifoCount, 0);
  EXPECT_EQ(player->machine, nullptr);
  EXPECT_EQ(SidTrackCount(player.get()), 1);
  EXPECT_EQ(SidSongName(player.get()), "");
  EXPECT_EQ(SidSongAuthor(player.get()), "");
  EXPECT_EQ(SidSongReleased(player.get()), "");
  SidFree(nullptr);
}

// Start song 3 becomes currentSong 2. Reloading with songs 0 gives 256 tracks, empties the FIFO
// and stops play, while the process-wide OrbSID::sampleOutput keeps its value.
TEST(SidLoadTune, TakesTheHeaderAndEmptiesTheFifo) {
  Player player = Loaded({.songs = 19, .startSong = 3, .speed = 2});
  EXPECT_EQ(player->initAddress, 0x1000);
  EXPECT_EQ(player->playAddress, 0x1010);
  EXPECT_EQ(player->currentSong, 2);
  EXPECT_EQ(SidTrackCount(player.get()), 19);
  EXPECT_EQ(player->speedFlags, 2);
  EXPECT_EQ(player->machine->memory[0x1000], 0xEE);

  SidStartSong(player.get(), 0);
  // 2,000 values need two 1,764-value frames, 3,528 values, which leaves 1,528 in the FIFO.
  Request(player.get(), 4000);
  ASSERT_EQ(player->fifoCount, 1528);
  OrbSID::sampleOutput = 1234;
  const std::vector<uint8_t> tune = MakeTune({.songs = 0});
  EXPECT_EQ(SidLoadTune(player.get(), tune.data(), static_cast<int32_t>(tune.size())), 0x1000u);
  EXPECT_EQ(player->fifoCount, 0);
  EXPECT_EQ(player->isPlaying, 0);
  EXPECT_EQ(SidTrackCount(player.get()), 256);
  EXPECT_EQ(OrbSID::sampleOutput, 1234) << "survives the new machine";
}

// A refused RSID file still replaces the machine with a fresh one, empties the FIFO, stops play
// and resets the track count to 1. The earlier texts stay.
TEST(SidLoadTune, RefusedFileLeavesAFreshMachineAndTheTexts) {
  Player player = Loaded({.songs = 5, .name = "Kept"});
  SidStartSong(player.get(), 0);
  Request(player.get(), 4000);
  std::vector<uint8_t> rsid = MakeTune();
  rsid[0] = 'R';
  EXPECT_EQ(SidLoadTune(player.get(), rsid.data(), static_cast<int32_t>(rsid.size())), 0u);
  ASSERT_NE(player->machine, nullptr);
  EXPECT_EQ(player->machine->memory[0x1000], 0) << "a fresh machine";
  EXPECT_EQ(player->fifoCount, 0);
  EXPECT_EQ(player->isPlaying, 0);
  EXPECT_EQ(SidTrackCount(player.get()), 1);
  EXPECT_EQ(SidSongName(player.get()), "Kept");
}

// The texts are read as Latin-1 bytes and returned as UTF-8, so 0xE9 becomes é and 0xDF becomes ß.
// A 32-byte name with no terminator is not cut short.
TEST(SidTexts, AreUtf8AndAFullFieldStaysWhole) {
  const std::string full(32, 'N');
  Player player = Loaded({.name = full, .author = "Caf\xE9 \xA9", .released = "1986 \xDF"});
  EXPECT_EQ(SidSongName(player.get()), full);
  EXPECT_EQ(SidSongAuthor(player.get()), "Café ©");
  EXPECT_EQ(SidSongReleased(player.get()), "1986 ß");
}

// Song 257 keeps only its low byte, 1, both for currentSong and for A at init.
TEST(SidStartSong, RunsInitWithTheLowByteOfTheSong) {
  Player player = Loaded();
  SidStartSong(player.get(), 257);
  EXPECT_EQ(player->currentSong, 1);
  EXPECT_EQ(player->machine->memory[kInitAccumulator], 1);
  EXPECT_EQ(player->machine->memory[kInitCount], 1);
  EXPECT_EQ(player->isPlaying, 1);
}

TEST(SidStopSong, RunsInitOnceMoreForTheCurrentSongAndSilences) {
  Player player = Loaded();
  SidStartSong(player.get(), 5);
  // The accumulator is cleared first, so the 5 seen afterwards comes from a second init call.
  player->machine->memory[kInitAccumulator] = 0;
  SidStopSong(player.get());
  EXPECT_EQ(player->machine->memory[kInitCount], 2);
  EXPECT_EQ(player->machine->memory[kInitAccumulator], 5);
  EXPECT_EQ(player->isPlaying, 0);
}

TEST(SidBassStreamProc, NotPlayingGivesSilenceAndLeavesTheFifo) {
  Player player = Loaded();
  SidStartSong(player.get(), 0);
  Request(player.get(), 4000);
  SidStopSong(player.get());
  const int plays = player->machine->memory[kPlayCount];
  EXPECT_EQ(Request(player.get(), 4096), std::vector<int16_t>(2048, 0));
  EXPECT_EQ(player->fifoCount, 1528);
  EXPECT_EQ(player->machine->memory[kPlayCount], plays);
}

// Frames are 1,764 values at speed 0. The twin's three frames, 5,292 values, are used up exactly
// by the three requests below.
TEST(SidBassStreamProc, RendersWholeFramesAndKeepsTheRest) {
  Player player = Loaded();
  Player twin = Loaded();
  SidStartSong(player.get(), 0);
  SidStartSong(twin.get(), 0);
  const std::vector<int16_t> expected = RenderFrames(twin.get(), 3, 1764);

  // 1,764 values: one play call, nothing left.
  EXPECT_EQ(Request(player.get(), 3528), std::vector<int16_t>(expected.begin(), expected.begin() + 1764));
  EXPECT_EQ(player->machine->memory[kPlayCount], 1);
  EXPECT_EQ(player->fifoCount, 0);

  // 2,000 values: two play calls, 1,528 values kept, then handed out first.
  EXPECT_EQ(Request(player.get(), 4000), std::vector<int16_t>(expected.begin() + 1764, expected.begin() + 3764));
  EXPECT_EQ(player->machine->memory[kPlayCount], 3);
  EXPECT_EQ(player->fifoCount, 1528);
  EXPECT_EQ(Request(player.get(), 3056), std::vector<int16_t>(expected.begin() + 3764, expected.end()));
  EXPECT_EQ(player->machine->memory[kPlayCount], 3);
  EXPECT_EQ(player->fifoCount, 0);

  // An odd byte count asks for whole values only.
  Request(player.get(), 3);
  // Three bytes give one value, and one play call renders 1,764 values, so 1,763 are kept.
  EXPECT_EQ(player->fifoCount, 1763);
}

TEST(SidBassStreamProc, FrameLengthFollowsTheTimerBytesWhenSpeedFlagsAreSet) {
  struct Case {
    uint8_t speed;
    uint16_t timer;
    int32_t frame;
  };
  // With nonzero speed, the frame length comes from the timer bytes. Timer 0, and timers 1 and 22
  // whose frames would hold no values, fall back to 1,764; 23 gives 2 and 65,535 gives 5,940.
  const Case cases[] = {
      {1, 0, 1764},     {1, 16421, 1488}, {1, 19456, 1764}, {1, 0x4CC7, 1780}, {1, 65535, 5940},
      {0x80, 0x4CC7, 1780},                          // any nonzero byte selects the timer
      {0, 0x4CC7, 1764},                             // no speed flags: always 50 Hz
      {1, 1, 1764},     {1, 22, 1764},               // frames of no values get the default
      {1, 23, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << int(c.speed) << " timer " << c.timer);
    Player player = Loaded({.speed = c.speed});
    SidStartSong(player.get(), 0);
    SetTimer(player.get(), c.timer);
    // One value is asked for, so the FIFO keeps the rest of one frame.
    Request(player.get(), 2);  // the timer is read after the play call
    EXPECT_EQ(player->fifoCount, c.frame - 1);
    EXPECT_EQ(player->machine->memory[kPlayCount], 1);
  }
}

TEST(SidBassStreamProc, PlayCallsOfARequestShareAStepBudget) {
  // A request's play calls run at most 100 steps per value asked for, and at
  // least one whole call: 204,800 steps for 2,048 values, 10,000,000 for
  // 100,000. The call that the budget or the per-call bound cuts off is the
  // last of its request; every request is still served in full.
  struct Case {
    const char* name;
    PlayDelay delay;           // {0, 0}: the play routine returns at once, in 12 steps
    uint8_t neverReturns;
    uint16_t timer;
    uint32_t requestBytes;
    int callsPerRequest;
    int32_t fifoAfter[2];      // values kept after the first and the second request
  };
  // Never returning with 1,764-value frames: the first request takes two frames, 3,528 values, and
  // keeps 1,480. The second uses those and one more frame, keeping 1,196. Large requests: 57
  // frames make 100,548 values, leaving 548, then 1,096.
  const Case cases[] = {
      {"12 steps, frames of 2 values", {0, 0}, 0, 23, 4096, 1024, {0, 0}},
      {"20,001 steps: 10 calls, the 11th cut off", {123, 20}, 0, 23, 4096, 11, {0, 0}},
      {"59,999 steps: 3 calls, the 4th cut off", {119, 59}, 0, 23, 4096, 4, {0, 0}},
      {"119,999 steps: 1 call, the 2nd cut off", {242, 117}, 0, 23, 4096, 2, {0, 0}},
      {"199,999 steps: 1 call, the 2nd cut off", kPlay199999Steps, 0, 23, 4096, 2, {0, 0}},
      {"never returning: cut off by the per-call bound", {0, 0}, 1, 23, 4096, 1, {0, 0}},
      {"never returning, frames of 1,764 values", {0, 0}, 1, 0, 4096, 1, {1480, 1196}},
      // 4 values: the budget is still one whole call's 200,000 steps.
      {"59,999 steps, a request of 4 values", {119, 59}, 0, 23, 8, 2, {0, 0}},
      // 100,000 values, 57 frames of 1,764: 50 calls fill the budget.
      {"199,999 steps, a large request", kPlay199999Steps, 0, 0, 200000, 51, {548, 1096}},
      {"20,001 steps, a large request", {123, 20}, 0, 0, 200000, 57, {548, 1096}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player player = Loaded({.speed = 1});
    SidStartSong(player.get(), 0);
    SetTimer(player.get(), c.timer);
    uint8_t* memory = player->machine->memory;
    memory[kPlayNeverReturns] = c.neverReturns;
    SetPlayDelay(memory, c.delay);
    for (int request = 1; request <= 2; ++request) {
      Request(player.get(), c.requestBytes);
      // The play count is a 16-bit counter, low byte first.
      EXPECT_EQ(memory[kPlayCount] + 256 * memory[kPlayCount + 1], request * c.callsPerRequest);
      EXPECT_EQ(player->fifoCount, c.fifoAfter[request - 1]);
    }
  }
}

TEST(SidBassStreamProc, WaitLoopRunsTheStepsItIsSetFor) {
  // The play routine's wait, as the cases above count on it.
  struct Case {
    PlayDelay delay;
    uint32_t steps;
  };
  const Case cases[] = {
      {{0, 0}, 12}, {{1, 1}, 19}, {{0, 1}, 1039}, {{123, 20}, 20001}, {{119, 59}, 59999},
      {{242, 117}, 119999}, {kPlay199999Steps, 199999},
  };
  // A single player serves every case. Only the delay bytes change before each direct call of the
  // play routine.
  Player player = Loaded();
  for (const Case& c : cases) {
    SetPlayDelay(player->machine->memory, c.delay);
    const SidMachine::RoutineRun run = player->machine->CallRoutine(player->playAddress, 0);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.steps, c.steps) << int(c.delay.firstPass) << " " << int(c.delay.passes);
  }
}

TEST(SidBassStreamProc, RequestsLargerThanTheFifoAreServedInParts) {
  // Timer 0 gives the default 1,764-value frames and 65,535 the longest, 5,940. One 200,000-byte
  // request must match the twin's stream taken 4,096 bytes at a time, and must leave the FIFO
  // within kFifoSize.
  for (uint16_t timer : {uint16_t{0}, uint16_t{65535}}) {
    SCOPED_TRACE(timer);
    Player player = Loaded({.speed = 1});
    Player twin = Loaded({.speed = 1});
    for (SIDBASS* p : {player.get(), twin.get()}) {
      SidStartSong(p, 0);
      SetTimer(p, timer);
    }
    const std::vector<int16_t> big = Request(player.get(), 200000);
    std::vector<int16_t> small;
    while (small.size() < big.size()) {
      const std::vector<int16_t> part = Request(twin.get(), 4096);
      small.insert(small.end(), part.begin(), part.end());
    }
    small.resize(big.size());
    EXPECT_EQ(big, small);
    EXPECT_LE(player->fifoCount, SIDBASS::kFifoSize);
  }
}

}  // namespace
