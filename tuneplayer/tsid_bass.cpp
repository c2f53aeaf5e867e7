#include "tuneplayer/tsid_bass.h"

#include "platform/audio_stream.h"
#include "tuneplayer/sid_player.h"

TSIDBASS::TSIDBASS() = default;

TSIDBASS::~TSIDBASS() { Free(); }

bool TSIDBASS::HasStream() const { return channel && sidPtr != nullptr && channel->player == sidPtr; }

void TSIDBASS::doInit() {
  if (sidPtr == nullptr) sidPtr = SidBassCreate();
}

// The old stream goes only now that a new tune has been accepted.
void TSIDBASS::doLoad() {
  if (channel) Audio().StreamFree(channel->handle);
  channel.reset();
  const uint32_t handle = SidBassCreateStream(44100, 2, 0, sidPtr);
  if (handle != 0) channel = std::make_shared<BassChannel>(BassChannel{handle, sidPtr});
}

// The stream is stopped before the init routine runs on this thread.
void TSIDBASS::Stop() {
  if (playing == 0) return;
  playing = 0;
  if (!HasStream()) return;
  Audio().ChannelStop(channel->handle);
  SidStopSong(sidPtr);
}

// The stream is paused while the init routine runs, and started afterwards.
void TSIDBASS::Play(int32_t song) {
  if (!HasStream()) return;
  Audio().ChannelPause(channel->handle);
  SidStartSong(sidPtr, song);
  Audio().ChannelPlay(channel->handle, true);
  playing = 1;
}

void TSIDBASS::Pause() {
  if (HasStream()) Audio().ChannelPause(channel->handle);
  playing = 0;
}

void TSIDBASS::SetVolume(float volume) {
  if (HasStream()) Audio().ChannelSetVolume(channel->handle, volume);
}

// The stream stays, stopped or paused, until the next accepted load frees it.
void TSIDBASS::Free() {
  Stop();
  if (sidPtr == nullptr) return;
  if (channel && channel->player == sidPtr) channel->player = nullptr;
  SidFree(sidPtr);
  sidPtr = nullptr;
}

void InitSidBassModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitSidModule();
  currentSid = std::make_shared<TSIDBASS>();
}
