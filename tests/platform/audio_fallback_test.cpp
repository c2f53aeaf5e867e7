// Without a usable audio driver (here: one that does not exist), Init falls
// back to SDL's silent driver and streams still run their callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio_stream.h"

namespace {

std::atomic<int> calls{0};

uint32_t CountingProc(uint32_t, void* buffer, uint32_t length, void*) {
  std::fill_n(static_cast<uint8_t*>(buffer), length, 0);
  ++calls;
  return length;
}

TEST(AudioFallback, NoDriverStillGivesRunningStreams) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(Audio().StreamCreate(44100, 2, 0, CountingProc, nullptr), 0u) << "a stream before Init";
  ASSERT_TRUE(Audio().Init(44100));
  const uint32_t handle = Audio().StreamCreate(44100, 2, 0, CountingProc, nullptr);
  ASSERT_NE(handle, 0u);
  Audio().ChannelPlay(handle, true);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GT(calls, 0);
  Audio().StreamFree(handle);
}

}  // namespace
