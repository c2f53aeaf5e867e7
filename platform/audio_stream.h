#pragma once
// The audio library the tune player streams through: an output at 44100 Hz and
// streams that pull their samples from a callback on the library's own thread.
// Behind an interface so the player's logic is tested with a fake.
//
// Guarantees the player builds on: a new stream is stopped; after ChannelPause,
// ChannelStop or StreamFree returns, the callback is not running and is not
// called again until ChannelPlay.
#include <cstdint>

// Fills length bytes at buffer; returns the bytes written (the rest is zeroed).
using AudioStreamProc = uint32_t (*)(uint32_t handle, void* buffer, uint32_t length, void* user);

class AudioLibrary {
 public:
  virtual ~AudioLibrary() = default;
  // Opens the default output, which the first stream of that frequency in
  // stereo then plays through. False when there is none; callers go on silently.
  virtual bool Init(int32_t frequency) = 0;
  // Signed 16-bit samples, channels interleaved. 0 when no stream can be had.
  virtual uint32_t StreamCreate(int32_t frequency, int32_t channels, int32_t flags, AudioStreamProc proc,
                                void* user) = 0;
  virtual bool ChannelPlay(uint32_t handle, bool restart) = 0;
  virtual bool ChannelPause(uint32_t handle) = 0;
  virtual bool ChannelStop(uint32_t handle) = 0;
  // Scales the samples the callback delivers, saturating at the 16-bit range.
  virtual bool ChannelSetVolume(uint32_t handle, float volume) = 0;
  virtual bool StreamFree(uint32_t handle) = 0;
};

// The process's audio library: SDL audio unless a test has put another in place.
AudioLibrary& Audio();
// Puts a library in place for the rest of the process; nullptr goes back to SDL.
void SetAudioLibrary(AudioLibrary* library);
