#pragma once
// The native player object: one loaded tune, its header values and texts, and
// the machine that runs it. It is the user data of an audio stream whose
// callback runs the play routine once a tune frame and hands the rendered
// values out through a FIFO. TSIDBASS reaches it only through the glue
// functions below.
#include <cstdint>
#include <memory>
#include <string>

#include "tuneplayer/sid_machine.h"

class OrbSID {
 public:
  // A fresh, reset machine in place of the old one and the tune fields zeroed;
  // the texts stay.
  virtual void ResetPlayer();

  uint16_t initAddress = 0;
  uint16_t playAddress = 0;
  uint8_t currentSong = 0;  // 0-based
  uint8_t lastSong = 0;     // songs - 1, modulo 256
  uint8_t speedFlags = 0;   // nonzero: frame lengths follow the CIA 1 timer A bytes
  // Latin-1, zero-filled; a 32-byte text has no terminating zero. Zeroed at
  // creation so a player that never loaded a tune has empty texts.
  char name[32] = {};
  char author[32] = {};
  char released[32] = {};
  int32_t isPlaying = 0;
  std::unique_ptr<SidMachine> machine;  // none until the first ResetPlayer
  // The sample channel's output value, one for the whole process: it outlives
  // every machine and every player object that a tune load replaces. Named
  // as OrbSID::sampleOutput, never through a player.
  static inline int32_t sampleOutput = 0;
};

class SIDBASS final : OrbSID {
 public:
  static constexpr int32_t kFifoSize = 64000;

  void ResetPlayer() override;

  using OrbSID::initAddress;
  using OrbSID::playAddress;
  using OrbSID::currentSong;
  using OrbSID::lastSong;
  using OrbSID::speedFlags;
  using OrbSID::name;
  using OrbSID::author;
  using OrbSID::released;
  using OrbSID::isPlaying;
  using OrbSID::machine;

  int16_t fifo[kFifoSize] = {};  // oldest first, always from element 0
  int32_t fifoCount = 0;
};

SIDBASS* SidBassCreate();
void SidFree(SIDBASS* player);
// A stopped stream whose callback is SidBassStreamProc with the player as user
// data; 0 when the audio library refuses.
uint32_t SidBassCreateStream(int32_t frequency, int32_t channels, int32_t flags, SIDBASS* player);
// Replaces the machine and loads the PSID file into it. The load address, or 0
// when the file is refused.
uint32_t SidLoadTune(SIDBASS* player, const uint8_t* data, int32_t length);
int32_t SidTrackCount(SIDBASS* player);
// Runs the init routine with the song's low 8 bits.
void SidStartSong(SIDBASS* player, int32_t song);
// Runs the init routine once more for the current song, then silences the stream.
void SidStopSong(SIDBASS* player);
// The header texts, as UTF-8.
std::string SidSongName(SIDBASS* player);
std::string SidSongAuthor(SIDBASS* player);
std::string SidSongReleased(SIDBASS* player);
// The stream callback. Its play calls share a budget of steps per request;
// once it is spent, the rest of the request renders without them.
uint32_t SidBassStreamProc(uint32_t handle, void* buffer, uint32_t length, void* user);
