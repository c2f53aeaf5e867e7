#pragma once
// The one TSID back end: a native player object feeding an audio stream.
#include <cstdint>
#include <memory>

#include "tuneplayer/tsid.h"

// An audio stream a loaded tune plays through. Letting go of the last
// reference does not free the stream; only the next accepted load does.
struct BassChannel {
  uint32_t handle = 0;
  // The native player the stream's callback feeds; none once it is deleted,
  // and from then on the stream is never started again.
  SIDBASS* player = nullptr;
};

class TSIDBASS final : public TSID {
 public:
  TSIDBASS();
  // Frees the native player (stopping it first) so it is not lost.
  ~TSIDBASS() override;

  void doInit() override;
  void doLoad() override;
  void Stop() override;
  void Play(int32_t song) override;
  void Pause() override;
  void SetVolume(float volume) override;
  void Free() override;

 private:
  // True when channel's stream is fed by the current native player; every
  // stream operation waits for that.
  bool HasStream() const;

  std::shared_ptr<BassChannel> channel;
};
