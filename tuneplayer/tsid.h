#pragma once
// The tune player as both programs see it: one process-wide player instance
// that loads a PSID tune from a path, an "incbin::" name or an open stream,
// and plays, pauses, stops and frees it.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <variant>

class SIDBASS;

// A tune source: none, a text (a file path or "incbin::NAME"), or a stream that
// is already open and is read from its current position to its end.
using TuneSource = std::variant<std::monostate, std::string, std::istream*>;

class TSID : public std::enable_shared_from_this<TSID> {
 public:
  TSID();
  virtual ~TSID();

  // Makes this instance (held by a shared_ptr) the current one when there is
  // none yet, then doInit.
  void Init();
  // The current instance; throws std::runtime_error when there is none.
  static std::shared_ptr<TSID> GetSid();
  // Stops and frees the current tune, then loads the source. Returns the
  // current instance, or nullptr when the source cannot be read.
  static std::shared_ptr<TSID> Load(const TuneSource& source);

  void sidload(const uint8_t* data, int32_t length);
  virtual void doInit() = 0;
  virtual void doLoad() = 0;
  virtual void Stop() = 0;
  virtual void Play(int32_t song) = 0;  // 0-based
  virtual void Pause() = 0;
  int32_t TrackCount();
  std::string SongName();  // UTF-8
  std::string SongAuthor();
  std::string SongCopyright();
  int32_t Update();
  virtual void SetVolume(float volume) = 0;
  virtual void Free() = 0;

 protected:
  SIDBASS* sidPtr = nullptr;
  int32_t playing = 0;
};

// The process-wide instance; none until start-up. Never destroyed, so the
// player outlives every audio thread at exit.
extern std::shared_ptr<TSID>& currentSid;

// Once-per-process start-up of the tune player; both programs call both
// before they use TSID.
void InitSidModule();
void InitSidBassModule();
