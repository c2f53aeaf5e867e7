// The built-in tune, run on the tune player's machine: it loads, plays one
// 30-second song that then starts again, and sounds without wrapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/embedded_files.h"
#include "resources/embedded_resources.h"
#include "tuneplayer/sid_machine.h"

namespace {

constexpr int kFrameValues = 1764;  // 20 ms of the player's stream
constexpr int kSongFrames = 16 * 16 * 6;  // sixteen bars of sixteen six-frame steps

// What a frame's notes are: frequency, control and envelope of each voice
// (pulse widths sweep on their own and are left out).
using NoteState = std::array<uint8_t, 3 * 5 + 1>;

NoteState Notes(const SidMachine& m) {
  NoteState s{};
  for (int v = 0; v < 3; ++v) {
    const SidVoiceRegs& r = m.voiceRegs[v];
    s[v * 5 + 0] = static_cast<uint8_t>(r.frequency);
    s[v * 5 + 1] = static_cast<uint8_t>(r.frequency >> 8);
    s[v * 5 + 2] = r.control;
    s[v * 5 + 3] = r.attackDecay;
    s[v * 5 + 4] = r.sustainRelease;
  }
  s[15] = m.modeVolume;
  return s;
}

class TuneTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterCorvinelResources();
    auto bytes = FindEmbeddedFile("Remark_Music.sid");
    ASSERT_TRUE(bytes.has_value());
    machine_ = std::make_unique<SidMachine>();
    machine_->ResetMachine();
    load_ = machine_->LoadPsid(bytes->data(), static_cast<int32_t>(bytes->size()), init_, play_, currentSong_,
                               lastSong_, speedFlags_, name_, author_, released_);
  }

  std::unique_ptr<SidMachine> machine_;
  uint16_t load_ = 0, init_ = 0, play_ = 0;
  uint8_t currentSong_ = 0, lastSong_ = 0, speedFlags_ = 0;
  char name_[32] = {}, author_[32] = {}, released_[32] = {};
};

TEST_F(TuneTest, LoadsAsOneSongOnTheFiftyHertzFrame) {
  EXPECT_EQ(load_, 0x1000);
  EXPECT_EQ(init_, 0x1000);
  EXPECT_EQ(play_, 0x1003);
  EXPECT_EQ(lastSong_, 0);
  EXPECT_EQ(currentSong_, 0);
  EXPECT_EQ(speedFlags_, 0);
  EXPECT_STREQ(name_, "Remark Music");
}

// Volume 15 and no voice routed through the filter keep every value within
// 3 x 512 x 15, so the 16-bit output cannot wrap; the values show it too.
TEST_F(TuneTest, PlaysAudiblyAtFullVolumeWithoutWrapping) {
  ASSERT_TRUE(machine_->CallRoutine(init_, 0));
  int32_t sampleOutput = 0;
  std::vector<int16_t> frame(kFrameValues), previous(kFrameValues);
  int quietSeconds = 0, unchangedFrames = 0;
  int secondPeak = 0;
  for (int f = 0; f < kSongFrames; ++f) {
    ASSERT_TRUE(machine_->CallRoutine(play_, 0, SidMachine::kPlayStepBound)) << "frame " << f;
    ASSERT_EQ(machine_->modeVolume & 0x0F, 15) << "frame " << f;
    ASSERT_EQ(machine_->resonanceRouting & 0x07, 0) << "frame " << f;
    machine_->Render(frame.data(), kFrameValues, sampleOutput);
    for (int16_t v : frame) {
      ASSERT_LE(std::abs(v), 3 * 512 * 15) << "frame " << f;
      secondPeak = std::max(secondPeak, std::abs(static_cast<int>(v)));
    }
    if (f > 0 && frame == previous) ++unchangedFrames;
    std::swap(frame, previous);
    if (f % 50 == 49) {
      if (secondPeak < 4000) ++quietSeconds;
      secondPeak = 0;
    }
  }
  EXPECT_EQ(quietSeconds, 0);
  EXPECT_EQ(unchangedFrames, 0);
}

// The notes repeat after exactly sixteen bars (30.72 s) and not sooner. The
// first bar is left out: only from the second pass on does a drum of the last
// bar ring into it.
TEST_F(TuneTest, SongLastsOverThirtySecondsAndLoops) {
  ASSERT_TRUE(machine_->CallRoutine(init_, 0));
  std::vector<NoteState> frames;
  for (int f = 0; f < 3 * kSongFrames; ++f) {
    ASSERT_TRUE(machine_->CallRoutine(play_, 0, SidMachine::kPlayStepBound));
    frames.push_back(Notes(*machine_));
  }
  const int firstBar = 16 * 6;
  int period = 0;
  for (int p = 1; p <= kSongFrames && period == 0; ++p) {
    if (std::equal(frames.begin() + firstBar + p, frames.end(), frames.begin() + firstBar)) period = p;
  }
  EXPECT_EQ(period, kSongFrames);
  EXPECT_GE(period * 20, 30'000) << "milliseconds";
}

}  // namespace
