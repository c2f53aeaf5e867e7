// Without a usable audio driver (here: one that does not exist), Init falls
// back to SDL's silent driver and streams still run their callbacks. Without
// a sound card, ALSA is passed over for the silent driver, unless it is set
// up to a device of its own.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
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

// A machine with a card, or with ALSA set up for every user, takes ALSA anyway.
bool AlsaSetUpForTheMachine() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    if (entry.path().filename().string().starts_with("controlC")) return true;
  }
  return std::filesystem::exists("/etc/asound.conf", error) ||
         (std::filesystem::is_directory("/etc/alsa/conf.d", error) &&
          !std::filesystem::is_empty("/etc/alsa/conf.d", error));
}

struct AlsaSetUpCase {
  const char* name;
  const char* home;    // below this folder; alsa_home's .asoundrc gives ALSA a null device
  bool configPath;     // ALSA_CONFIG_PATH names that file
  const char* driver;  // the driver audio runs on
};

const AlsaSetUpCase kAlsaSetUpCases[] = {
    {"none", "", false, "dummy"},
    {"home", "alsa_home", false, "alsa"},
    {"config_path", "", true, "alsa"},
};

void PrintTo(const AlsaSetUpCase& c, std::ostream* out) { *out << c.name; }

class AlsaSetUpTest : public ::testing::TestWithParam<AlsaSetUpCase> {};

// Each case starts audio afresh in a process of its own, which reports the
// driver it got on standard error, beside whatever ALSA itself wrote there.
TEST_P(AlsaSetUpTest, DecidesWhetherAlsaIsTriedWithoutACard) {
  const AlsaSetUpCase& c = GetParam();
  if (std::string(c.driver) == "dummy" && AlsaSetUpForTheMachine()) GTEST_SKIP() << "this machine has ALSA set up";
  const std::string tests = CORVINEL_PLATFORM_TESTS;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("HOME", (tests + "/" + c.home).c_str(), 1);
        if (c.configPath) {
          setenv("ALSA_CONFIG_PATH", (tests + "/alsa_home/.asoundrc").c_str(), 1);
        } else {
          unsetenv("ALSA_CONFIG_PATH");
        }
        // SDL's choice where no sound server answers, but not asked for by name.
        unsetenv("SDL_AUDIODRIVER");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
        const bool ready = Audio().Init(44100);
        std::fprintf(stderr, "ready %d on %s\n", ready, SDL_GetCurrentAudioDriver());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      ::testing::AllOf(::testing::HasSubstr(std::string("ready 1 on ") + c.driver + "\n"),
                       ::testing::Not(::testing::HasSubstr("ALSA lib"))));
}

INSTANTIATE_TEST_SUITE_P(AudioFallback, AlsaSetUpTest, ::testing::ValuesIn(kAlsaSetUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
