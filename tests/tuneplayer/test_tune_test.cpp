// The tune written for these tests (data/test_tune.s): it loads, its init and
// play routines run, and two seconds of it render to a known sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/tuneplayer/sha256.h"
#include "tuneplayer/sid_machine.h"

namespace {

constexpr int32_t kFrameValues = 1764;  // one 50 Hz frame of 44100 Hz stereo
constexpr int kFrames = 100;            // two seconds

struct Rendered {
  std::vector<int16_t> values;
  std::string sha256;
};

Rendered Play(int song) {
  std::ifstream in(CORVINEL_TEST_TUNE, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto m = std::make_unique<SidMachine>();
  m->ResetMachine();
  uint16_t init, play;
  uint8_t currentSong, lastSong, speedFlags;
  char name[32], author[32], released[32];
  EXPECT_EQ(m->LoadPsid(file.data(), static_cast<int32_t>(file.size()), init, play, currentSong, lastSong,
                        speedFlags, name, author, released),
            0x1000);
  EXPECT_EQ(init, 0x1000);
  EXPECT_EQ(play, 0x1003);
  EXPECT_EQ(lastSong, 1);
  EXPECT_EQ(currentSong, 0);
  EXPECT_EQ(speedFlags, 0);
  EXPECT_STREQ(name, "Corvinel Test Tune");

  Rendered r;
  r.values.resize(kFrames * kFrameValues);
  int32_t sampleOutput = 0;
  EXPECT_TRUE(m->CallRoutine(init, static_cast<uint8_t>(song)));
  for (int frame = 0; frame < kFrames; ++frame) {
    EXPECT_TRUE(m->CallRoutine(play, 0, SidMachine::kPlayStepBound));
    m->Render(r.values.data() + frame * kFrameValues, kFrameValues, sampleOutput);
  }
  // Hashed as little-endian 16-bit values; this host is little-endian.
  r.sha256 = Sha256Hex(r.values.data(), r.values.size() * sizeof(int16_t));
  return r;
}

TEST(TestTune, RendersAKnownSequence) {
  struct Case {
    int song;
    const char* sha256;
    int16_t min, max;
  } cases[] = {
      {0, "298224846ee776062f1eed5cf52649c8cbab1142a1d34930c31ddbeddfdfca06", -25815, 25485},
      {1, "a15d01d4779e94b4995cba9369194b16fbd41dde2cac65256d5ac1d0f690223c", -23100, 17595},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    const Rendered r = Play(c.song);
    const auto [min, max] = std::minmax_element(r.values.begin(), r.values.end());
    EXPECT_EQ(r.sha256, c.sha256);
    EXPECT_EQ(*min, c.min);
    EXPECT_EQ(*max, c.max);
    EXPECT_EQ(Play(c.song).values, r.values);  // a fresh machine renders it again alike
  }
}

}  // namespace
