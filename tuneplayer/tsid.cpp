#include "tuneplayer/tsid.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/stream_read.h"
#include "tuneplayer/sid_player.h"

std::shared_ptr<TSID>& currentSid = *new std::shared_ptr<TSID>;

namespace {

// nullopt when the source cannot be opened or fails while it is read.
std::optional<std::vector<uint8_t>> ReadSource(const TuneSource& source) {
  try {
    if (const auto* url = std::get_if<std::string>(&source)) return ReadWholeUrl(*url);
    if (const auto* stream = std::get_if<std::istream*>(&source)) {
      if (*stream != nullptr) return ReadWholeStream(**stream);
    }
  } catch (const std::exception&) {
    // A source too large to hold.
  }
  return std::nullopt;
}

}  // namespace

TSID::TSID() = default;
TSID::~TSID() = default;

void TSID::Init() {
  if (!currentSid) currentSid = shared_from_this();
  doInit();
}

std::shared_ptr<TSID> TSID::GetSid() {
  if (!currentSid) throw std::runtime_error("No SID instance. You need to import one of the SID audio modules.");
  return currentSid;
}

std::shared_ptr<TSID> TSID::Load(const TuneSource& source) {
  std::shared_ptr<TSID> sid = GetSid();
  sid->Free();
  sid->Init();
  // A source that cannot be read is dropped silently; the old tune is gone.
  std::optional<std::vector<uint8_t>> data = ReadSource(source);
  if (!data) return nullptr;
  sid->sidload(data->data(), static_cast<int32_t>(std::min<size_t>(data->size(), INT32_MAX)));
  return sid;
}

void TSID::sidload(const uint8_t* data, int32_t length) {
  Stop();
  if (sidPtr == nullptr) return;
  if (SidLoadTune(sidPtr, data, length) != 0) doLoad();
}

int32_t TSID::TrackCount() { return sidPtr != nullptr ? SidTrackCount(sidPtr) : 1; }
std::string TSID::SongName() { return sidPtr != nullptr ? SidSongName(sidPtr) : std::string(); }
std::string TSID::SongAuthor() { return sidPtr != nullptr ? SidSongAuthor(sidPtr) : std::string(); }
std::string TSID::SongCopyright() { return sidPtr != nullptr ? SidSongReleased(sidPtr) : std::string(); }

int32_t TSID::Update() { return 0; }

// The whole-stream read needs nothing prepared; kept as the start-up both
// programs call.
void InitSidModule() {}
