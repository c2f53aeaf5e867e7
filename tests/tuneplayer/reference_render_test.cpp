// Two seconds of song 0 of real tunes, through the player's own load, start
// and stream callback, against hashes from an independent model of the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tuneplayer/sha256.h"
#include "tests/tuneplayer/tune_files.h"
#include "tuneplayer/sid_player.h"

namespace {

struct Render {
  const char* file;
  const char* sha256;
  int16_t min;
  int16_t max;
};

class ReferenceRender : public ::testing::TestWithParam<Render> {};

// The player runs with no audio device: song 0 starts right after loading, and the callback is
// called directly with handle 0.
TEST_P(ReferenceRender, MatchesTheIndependentModel) {
  const Render& r = GetParam();
  const std::vector<uint8_t> tune = ReadTune(r.file);
  ASSERT_FALSE(tune.empty());
  SIDBASS* player = SidBassCreate();
  ASSERT_NE(SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size())), 0u);
  SidStartSong(player, 0);
  constexpr size_t kValues = 176400;  // two seconds as heard
  std::vector<int16_t> values;
  std::vector<int16_t> request(2048);
  while (values.size() < kValues) {
    // Each 4,096-byte request, 2,048 values, must be served in full. 87 requests give 178,176
    // values, and the resize below keeps the first 176,400.
    ASSERT_EQ(SidBassStreamProc(0, request.data(), 4096, player), 4096u);
    values.insert(values.end(), request.begin(), request.end());
  }
  values.resize(kValues);
  SidFree(player);

  // The extremes give readable numbers even when only the hash differs.
  EXPECT_EQ(*std::min_element(values.begin(), values.end()), r.min);
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), r.max);
  // Little-endian 16-bit values, as this machine stores them.
  EXPECT_EQ(Sha256Hex(values.data(), values.size() * sizeof(int16_t)), r.sha256);
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, ReferenceRender,
    ::testing::Values(
        Render{"Calypso.sid", "823d606abf2ebca0a4670000cc250a250100268c6ca7eda797bcf95d5210be0d", -18690, 23895},
        Render{"Mission_X.sid", "d33230ca38e831b9f678fd2d25d5f592238bb384f59a4c6a93f0127020899514", -5565, 5850},
        Render{"Street_Hawk.sid", "993e98886c713cc29bfc42071f66b57d5092d04158397d3304e39e69cece3896", -24810, 17175},
        Render{"Commando.sid", "8e20be15a5eca459766067047d3a3fef2179aa7d3d1f526d593af1e31852c0d7", -23040, 22635},
        Render{"Young_Ones.sid", "34a893c7c62ab13bb807b08d8da1178d0734e21db5c7766abe4c976776caeab6", -15360, 14940}),
    [](const auto& info) {
      // Each instance is named after the file up to its first dot, so Mission_X.sid runs as the
      // Mission_X case.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

// An RSID file makes SidLoadTune return 0, and the player then reports one track.
TEST(RsidFile, IsRefused) {
  const std::vector<uint8_t> tune = ReadTune("Tel_Afterburner.sid");
  ASSERT_FALSE(tune.empty());
  SIDBASS* player = SidBassCreate();
  EXPECT_EQ(SidLoadTune(player, tune.data(), static_cast<int32_t>(tune.size())), 0u);
  EXPECT_EQ(SidTrackCount(player), 1);
  SidFree(player);
}

}  // namespace
