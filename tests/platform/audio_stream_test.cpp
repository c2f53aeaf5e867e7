// Streams on SDL's disk driver: a real audio thread calls back in real time
// and writes what the stream delivers to a file.
#include "platform/audio_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Filled by ProbeProc on the audio thread while the test thread reads it, hence the atomics; the
// default pattern of a single 1 makes any delivered audio non-zero.
struct Probe {
  std::atomic<int> calls{0};
  std::atomic<bool> inside{false};
  std::atomic<uint32_t> handle{0};
  std::atomic<uint32_t> length{0};
  std::atomic<void*> user{nullptr};
  std::vector<int16_t> pattern{1};
};

// Writes length/2 samples, sample i taken from pattern[i % pattern.size()], and holds inside true
// through the fill and the sleep so a halt can be checked against a callback in progress.
uint32_t ProbeProc(uint32_t handle, void* buffer, uint32_t length, void* user) {
  auto* probe = static_cast<Probe*>(user);
  probe->inside = true;
  probe->handle = handle;
  probe->length = length;
  probe->user = user;
  auto* out = static_cast<int16_t*>(buffer);
  for (uint32_t i = 0; i < length / 2; ++i) out[i] = probe->pattern[i % probe->pattern.size()];
  // Long enough that a pause or free that did not wait would be caught here.
  std::this_thread::sleep_for(3ms);
  ++probe->calls;
  probe->inside = false;
  return length;
}

// Polls every millisecond for up to ten seconds and returns false if the condition never held.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class AudioStreamTest : public ::testing::Test {
 protected:
  // The driver and its output file are set in the environment before Init, so SDL picks them up;
  // each test gets its own directory and file.
  void SetUp() override {
    char pattern[] = "/tmp/audio_stream_XXXXXX";
    dir_ = mkdtemp(pattern);
    diskFile_ = dir_ + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", diskFile_.c_str(), 1);
    ASSERT_TRUE(Audio().Init(44100));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Reads the whole output file as native 16-bit samples; an odd trailing byte is dropped.
  std::vector<int16_t> DiskValues() const {
    std::ifstream in(diskFile_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> values(bytes.size() / 2);
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
  }

  std::string dir_;
  std::string diskFile_;
};

TEST_F(AudioStreamTest, NewStreamIsStoppedUntilPlayed) {
  Probe probe;
  const uint32_t handle = Audio().StreamCreate(44100, 2, 0, ProbeProc, &probe);
  ASSERT_NE(handle, 0u);
  // No callback may arrive while the stream has not been played.
  std::this_thread::sleep_for(150ms);  // several device periods
  EXPECT_EQ(probe.calls, 0);
  ASSERT_TRUE(Audio().ChannelPlay(handle, true));
  ASSERT_TRUE(WaitFor([&] { return probe.calls > 0; }));
  EXPECT_EQ(probe.handle, handle);
  EXPECT_EQ(probe.user, &probe);
  EXPECT_EQ(probe.length, 4096u);  // 1,024 stereo frames of 16 bits
  EXPECT_TRUE(Audio().StreamFree(handle));
}

// The first stereo stream takes the output that Init opened; other formats
// get devices of their own, and all of them run side by side.
TEST_F(AudioStreamTest, StreamsOfEveryFormatRunSideBySide) {
  struct Case {
    int32_t frequency;
    int32_t channels;
    uint32_t length;  // bytes a callback asks for: 1,024 frames of 16 bits
  };
  // The length is 1,024 × channels × 2, e.g. 6 channels give 12,288; the third case repeats the
  // first format to show a second stream of it also runs.
  const Case cases[] = {{44100, 2, 4096}, {22050, 1, 2048}, {44100, 2, 4096}, {48000, 6, 12288}};
  Probe probes[std::size(cases)];
  uint32_t handles[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    handles[i] = Audio().StreamCreate(cases[i].frequency, cases[i].channels, 0, ProbeProc, &probes[i]);
    ASSERT_NE(handles[i], 0u) << i;
    Audio().ChannelPlay(handles[i], true);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Two calls show a stream keeps running, not just that it started.
    ASSERT_TRUE(WaitFor([&] { return probes[i].calls >= 2; }));
    EXPECT_EQ(probes[i].handle, handles[i]);
    EXPECT_EQ(probes[i].user, &probes[i]);
    EXPECT_EQ(probes[i].length, cases[i].length);
  }
  for (uint32_t handle : handles) EXPECT_TRUE(Audio().StreamFree(handle));
}

TEST_F(AudioStreamTest, PauseStopAndFreeWaitForTheCallbackAndKeepItOff) {
  enum class Halt { Pause, Stop, Free };
  for (Halt halt : {Halt::Pause, Halt::Stop, Halt::Free}) {
    SCOPED_TRACE(static_cast<int>(halt));
    Probe probe;
    const uint32_t handle = Audio().StreamCreate(44100, 2, 0, ProbeProc, &probe);
    ASSERT_NE(handle, 0u);
    Audio().ChannelPlay(handle, true);
    // Three calls ensure the halt below lands while callbacks are under way.
    ASSERT_TRUE(WaitFor([&] { return probe.calls >= 3; }));
    switch (halt) {
      case Halt::Pause: EXPECT_TRUE(Audio().ChannelPause(handle)); break;
      case Halt::Stop: EXPECT_TRUE(Audio().ChannelStop(handle)); break;
      case Halt::Free: EXPECT_TRUE(Audio().StreamFree(handle)); break;
    }
    // Read straight after the halt returns: false shows the halt waited out any callback in
    // progress.
    EXPECT_FALSE(probe.inside);
    const int calls = probe.calls;
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(probe.calls, calls);
    // A freed handle is not played again; paused and stopped streams must resume.
    if (halt == Halt::Free) continue;
    Audio().ChannelPlay(handle, true);
    EXPECT_TRUE(WaitFor([&] { return probe.calls > calls; }));
    Audio().StreamFree(handle);
  }
}

TEST_F(AudioStreamTest, VolumeScalesSamplesWithSaturation) {
  struct Case {
    float volume;
    std::vector<int16_t> expected;
  };
  const std::vector<int16_t> pattern{20000, -20000, 1000, -3, 7};
  // Samples are scaled and rounded, then clamped: 0.4 turns -3 into -1 and 7 into 3, while 2.0
  // pushes ±20000 to ±40000, which clamp to 32767 and -32768.
  const Case cases[] = {
      {1.0f, {20000, -20000, 1000, -3, 7}},
      {0.4f, {8000, -8000, 400, -1, 3}},
      {2.0f, {32767, -32768, 2000, -6, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    Probe probe;
    probe.pattern = pattern;
    const uint32_t handle = Audio().StreamCreate(44100, 2, 0, ProbeProc, &probe);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(Audio().ChannelSetVolume(handle, c.volume));
    Audio().ChannelPlay(handle, true);
    ASSERT_TRUE(WaitFor([&] { return probe.calls >= 2; }));
    Audio().StreamFree(handle);

    // The paused device wrote silence before play.
    const std::vector<int16_t> values = DiskValues();
    // The pattern has no zero, so the first non-zero value is the stream's first sample; two
    // callbacks' worth, 4,096 values, must follow it.
    size_t start = 0;
    while (start < values.size() && values[start] == 0) ++start;
    ASSERT_GE(values.size(), start + 4096);
    // Each callback fills its 2,048 values from the pattern's start.
    for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(values[start + i], c.expected[i % 2048 % 5]) << i;
  }
}

// 12345 was never created; a null callback yields handle 0, a negative volume is refused, and a
// second free of the same handle fails.
TEST_F(AudioStreamTest, UnknownHandlesAndBadVolumesAreRefused) {
  EXPECT_FALSE(Audio().ChannelPlay(12345, true));
  EXPECT_FALSE(Audio().ChannelPause(12345));
  EXPECT_FALSE(Audio().ChannelStop(12345));
  EXPECT_FALSE(Audio().ChannelSetVolume(12345, 1.0f));
  EXPECT_FALSE(Audio().StreamFree(12345));
  EXPECT_EQ(Audio().StreamCreate(44100, 2, 0, nullptr, nullptr), 0u);

  Probe probe;
  const uint32_t handle = Audio().StreamCreate(44100, 2, 0, ProbeProc, &probe);
  ASSERT_NE(handle, 0u);
  EXPECT_FALSE(Audio().ChannelSetVolume(handle, -0.5f));
  EXPECT_TRUE(Audio().StreamFree(handle));
  EXPECT_FALSE(Audio().StreamFree(handle));
}

}  // namespace
