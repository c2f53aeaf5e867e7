// The player's main-thread calls racing the stream callback on a real SDL
// audio thread (silent driver). Run under ThreadSanitizer: pause, stop and
// free must keep the callback off the native player while it is changed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio_stream.h"
#include "tests/tuneplayer/tune_files.h"
#include "tuneplayer/tsid.h"

namespace {

using namespace std::chrono_literals;

// Forwards to SDL and counts the callbacks that reach the player.
class CountingAudio final : public AudioLibrary {
 public:
  explicit CountingAudio(AudioLibrary& sdl) : sdl_(sdl) {}

  bool Init(int32_t frequency) override { return sdl_.Init(frequency); }
  uint32_t StreamCreate(int32_t frequency, int32_t channels, int32_t flags, AudioStreamProc proc,
                        void* user) override {
    hooks_.push_back(std::make_unique<Hook>(Hook{proc, user, this}));
    return sdl_.StreamCreate(frequency, channels, flags, Trampoline, hooks_.back().get());
  }
  bool ChannelPlay(uint32_t handle, bool restart) override { return sdl_.ChannelPlay(handle, restart); }
  bool ChannelPause(uint32_t handle) override { return sdl_.ChannelPause(handle); }
  bool ChannelStop(uint32_t handle) override { return sdl_.ChannelStop(handle); }
  bool ChannelSetVolume(uint32_t handle, float volume) override { return sdl_.ChannelSetVolume(handle, volume); }
  bool StreamFree(uint32_t handle) override { return sdl_.StreamFree(handle); }

  std::atomic<int> callbacks{0};

 private:
  struct Hook {
    AudioStreamProc proc;
    void* user;
    CountingAudio* owner;
  };
  static uint32_t Trampoline(uint32_t handle, void* buffer, uint32_t length, void* user) {
    auto* hook = static_cast<Hook*>(user);
    ++hook->owner->callbacks;
    return hook->proc(handle, buffer, length, hook->user);
  }
  AudioLibrary& sdl_;
  std::vector<std::unique_ptr<Hook>> hooks_;  // kept while any stream may call back
};

TEST(PlayerThreading, MainThreadCallsRaceTheAudioThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio().Init(44100));
  CountingAudio audio(Audio());
  SetAudioLibrary(&audio);
  InitSidBassModule();

  const std::string tunes[] = {TunePath("Calypso.sid"), TunePath("Mission_X.sid"), TunePath("Street_Hawk.sid"),
                               TunePath("Tel_Afterburner.sid"), "/no/such/tune.sid"};
  std::mt19937 random(20261214);
  std::shared_ptr<TSID> sid = TSID::Load(tunes[0]);
  ASSERT_NE(sid, nullptr);
  sid->Play(0);

  // Played songs get time for a few callbacks; the other calls come quickly.
  const auto end = std::chrono::steady_clock::now() + 3s;
  int operations = 0;
  while (std::chrono::steady_clock::now() < end || audio.callbacks < 50) {
    std::chrono::microseconds pause(random() % 10000);
    switch (random() % 8) {
      case 0: case 1: case 2:
        sid->Play(static_cast<int32_t>(random() % 4));
        pause += std::chrono::microseconds(20000 + random() % 60000);
        break;
      case 3: sid->Pause(); break;
      case 4: sid->Stop(); break;
      case 5: sid->SetVolume(0.4f); break;
      case 6: TSID::Load(tunes[random() % std::size(tunes)]); break;
      case 7: sid->Free(); break;
    }
    ++operations;
    std::this_thread::sleep_for(pause);
  }
  sid->Stop();
  SetAudioLibrary(nullptr);
  EXPECT_GT(operations, 20);
  EXPECT_GE(audio.callbacks, 50);
}

}  // namespace
