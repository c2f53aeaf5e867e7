#include "platform/audio_stream.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// 1,024 frames: about 23 ms a callback at 44100 Hz.
constexpr Uint16 kDeviceFrames = 1024;

struct SdlStream {
  SDL_AudioDeviceID device = 0;
  uint32_t handle = 0;
  AudioStreamProc proc = nullptr;
  void* user = nullptr;
  std::atomic<float> volume{1.0f};
};

// SDL's audio thread, with the device lock held: SDL_PauseAudioDevice and
// SDL_CloseAudioDevice wait for this to return, which is what keeps the
// player's main thread and this callback apart.
void SDLCALL FillDeviceBuffer(void* userdata, Uint8* buffer, int size) {
  auto* stream = static_cast<SdlStream*>(userdata);
  const auto length = static_cast<uint32_t>(size);
  const uint32_t written = std::min(stream->proc(stream->handle, buffer, length, stream->user), length);
  std::memset(buffer + written, 0, length - written);

  const float volume = stream->volume.load(std::memory_order_relaxed);
  if (volume == 1.0f) return;
  for (uint32_t at = 0; at + 1 < length; at += 2) {
    int16_t sample;
    std::memcpy(&sample, buffer + at, 2);
    const float scaled = std::clamp(std::nearbyint(sample * volume), -32768.0f, 32767.0f);
    sample = static_cast<int16_t>(scaled);
    std::memcpy(buffer + at, &sample, 2);
  }
}

// A device calling back into a stream of ours, opened paused: SDL fixes a
// device's callback and format at open, so a stream owns its device.
std::unique_ptr<SdlStream> OpenStream(int32_t frequency, int32_t channels) {
  auto stream = std::make_unique<SdlStream>();
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = kDeviceFrames;
  want.callback = FillDeviceBuffer;
  want.userdata = stream.get();
  stream->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (stream->device == 0) return nullptr;
  return stream;
}

// Streams are stereo; the output Init opens has that format.
constexpr int32_t kOutputChannels = 2;

// Set-ups of ALSA's devices beside its own defaults, made by hand or by a
// sound server's ALSA plugin (PulseAudio's, PipeWire's): they may give ALSA a
// default device with no local card behind it.
bool AlsaSetUp() {
  if (SDL_getenv("ALSA_CONFIG_PATH") != nullptr) return true;
  std::error_code error;
  if (std::filesystem::exists("/etc/asound.conf", error)) return true;
  const std::filesystem::path plugins = "/etc/alsa/conf.d";
  if (std::filesystem::is_directory(plugins, error) && !std::filesystem::is_empty(plugins, error)) return true;
  const char* home = SDL_getenv("HOME");
  return home != nullptr && std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", error);
}

// ALSA on a machine without a sound card fails to open its default device,
// and first writes a page of its own errors to the terminal. Such a machine
// goes straight to the silent driver, unless ALSA was asked for by name or
// set up to a device of its own.
bool AlsaWithoutSoundCard() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver == nullptr || std::strcmp(driver, "alsa") != 0 || SDL_getenv("SDL_AUDIODRIVER") != nullptr) {
    return false;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    if (entry.path().filename().string().starts_with("controlC")) return false;  // a card's control device
  }
  return !AlsaSetUp();
}

class SdlAudio final : public AudioLibrary {
 public:
  // SDL picks ALSA on machines without sound hardware, and only opening a
  // device tells that it fails there. The device opened to find out is kept
  // for the first stream: closing one costs tens of milliseconds at start-up.
  bool Init(int32_t frequency) override {
    if (initialised_) return true;
    if (frequency <= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && !AlsaWithoutSoundCard()) {
      output_ = OpenStream(frequency, kOutputChannels);
    }
    if (!output_) {
      // No usable device: the silent driver keeps streams and their callbacks
      // running, so the programs behave the same without sound.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      // Override: an SDL_AUDIODRIVER variable would otherwise win over the hint.
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) output_ = OpenStream(frequency, kOutputChannels);
    }
    outputFrequency_ = frequency;
    initialised_ = output_ != nullptr;
    return initialised_;
  }

  uint32_t StreamCreate(int32_t frequency, int32_t channels, int32_t /*flags: none supported*/, AudioStreamProc proc,
                        void* user) override {
    if (!initialised_ || proc == nullptr || frequency <= 0 || channels < 1 || channels > 8) return 0;
    std::unique_ptr<SdlStream> stream;
    if (output_ && frequency == outputFrequency_ && channels == kOutputChannels) {
      stream = std::move(output_);  // paused, so its callback is not running
    } else {
      stream = OpenStream(frequency, channels);
      if (!stream) return 0;
    }
    // Devices open paused, so a new stream is stopped until played.
    stream->handle = nextHandle_;
    stream->proc = proc;
    stream->user = user;
    ++nextHandle_;
    if (nextHandle_ == 0) nextHandle_ = 1;
    const uint32_t handle = stream->handle;
    streams_[handle] = std::move(stream);
    return handle;
  }

  // SDL keeps no rendered audio of a paused device, so every play already
  // starts from the callback's next output: restart needs nothing more.
  bool ChannelPlay(uint32_t handle, bool /*restart*/) override { return SetPaused(handle, 0); }
  bool ChannelPause(uint32_t handle) override { return SetPaused(handle, 1); }
  bool ChannelStop(uint32_t handle) override { return SetPaused(handle, 1); }

  bool ChannelSetVolume(uint32_t handle, float volume) override {
    SdlStream* stream = Find(handle);
    if (stream == nullptr || !(volume >= 0.0f)) return false;
    stream->volume.store(volume, std::memory_order_relaxed);
    return true;
  }

  bool StreamFree(uint32_t handle) override {
    auto it = streams_.find(handle);
    if (it == streams_.end()) return false;
    SDL_CloseAudioDevice(it->second->device);  // joins the audio thread
    streams_.erase(it);
    return true;
  }

 private:
  SdlStream* Find(uint32_t handle) {
    auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second.get();
  }

  bool SetPaused(uint32_t handle, int paused) {
    SdlStream* stream = Find(handle);
    if (stream == nullptr) return false;
    SDL_PauseAudioDevice(stream->device, paused);
    return true;
  }

  bool initialised_ = false;
  std::unique_ptr<SdlStream> output_;  // the device Init opened, until a stream takes it
  int32_t outputFrequency_ = 0;
  uint32_t nextHandle_ = 1;
  std::map<uint32_t, std::unique_ptr<SdlStream>> streams_;
};

AudioLibrary* current = nullptr;

// Never destroyed: audio threads may still call back while the process exits.
SdlAudio& Sdl() {
  static SdlAudio* sdl = new SdlAudio;
  return *sdl;
}

}  // namespace

AudioLibrary& Audio() { return current != nullptr ? *current : Sdl(); }

void SetAudioLibrary(AudioLibrary* library) { current = library; }
