// End to end: a tune played through TSID on SDL's disk driver lands in the
// file exactly as the stream callback computes it on a second player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio_stream.h"
#include "tests/tuneplayer/tune_files.h"
#include "tuneplayer/sid_player.h"
#include "tuneplayer/tsid.h"

namespace {

std::vector<int16_t> FileValues(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> values(bytes.size() / 2);
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 2);
  return values;
}

size_t LeadingZeros(const std::vector<int16_t>& values) {
  size_t n = 0;
  while (n < values.size() && values[n] == 0) ++n;
  return n;
}

TEST(DiskPlayback, FileHoldsExactlyWhatTheCallbackComputes) {
  constexpr size_t kValues = 88200;  // one second as heard
  char pattern[] = "/tmp/disk_playback_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string file = dir + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_TRUE(Audio().Init(44100));
  InitSidBassModule();

  // What the callback computes, on a second player before the first plays:
  // the sample channel's output is one value for the process, so the two
  // must not render at once, and the played tune starts from the same value.
  const std::vector<uint8_t> tune = ReadTune("Calypso.sid");
  SIDBASS* twin = SidBassCreate();
  ASSERT_NE(SidLoadTune(twin, tune.data(), static_cast<int32_t>(tune.size())), 0u);
  SidStartSong(twin, 0);
  const int32_t sampleOutput = OrbSID::sampleOutput;
  std::vector<int16_t> expected(kValues);
  SidBassStreamProc(0, expected.data(), kValues * 2, twin);
  OrbSID::sampleOutput = sampleOutput;
  SidFree(twin);
  const size_t expectedZeros = LeadingZeros(expected);
  ASSERT_LT(expectedZeros, kValues);

  std::shared_ptr<TSID> sid = TSID::Load(TunePath("Calypso.sid"));
  ASSERT_NE(sid, nullptr);
  sid->SetVolume(1.0f);
  sid->Play(0);

  // The paused device wrote silence before play; the tune follows it.

  std::vector<int16_t> written;
  size_t start = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    written = FileValues(file);
    start = LeadingZeros(written);
    if (start < written.size() && written.size() - start + expectedZeros >= kValues) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the disk file stopped growing";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  sid->Stop();

  ASSERT_GE(start, expectedZeros);
  const std::vector<int16_t> got(written.begin() + static_cast<std::ptrdiff_t>(start - expectedZeros),
                                 written.begin() + static_cast<std::ptrdiff_t>(start - expectedZeros + kValues));
  EXPECT_EQ(got, expected);
  std::filesystem::remove_all(dir);
}

}  // namespace
