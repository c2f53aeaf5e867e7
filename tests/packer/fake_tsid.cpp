/*
 * Supplies TSID's members for the packer tests: one shared FakeTsid answers GetSid and every
 * successful Load, and each call worth checking is appended to the calls list of the FakeTunes
 * returned by Tunes(). Load succeeds only for paths scripted in songsByPath, and TrackCount then
 * reports that path's count.
 */
#include "tests/packer/fake_tsid.h"

#include <sstream>

namespace {

class FakeTsid : public TSID {
 public:
  void doInit() override {}
  void doLoad() override {}
  void Stop() override {
    Tunes().calls.push_back("Stop");
    Tunes().playing = false;
  }
  void Play(int32_t song) override {
    Tunes().calls.push_back("Play " + std::to_string(song));
    Tunes().playing = true;
  }
  void Pause() override { Tunes().calls.push_back("Pause"); }
  void SetVolume(float volume) override {
    std::ostringstream text;
    text << "SetVolume " << volume;
    Tunes().calls.push_back(text.str());
  }
  void Free() override {}
};

// A function-local static, so the player is built on first use and the same pointer comes back on
// every call.
std::shared_ptr<TSID>& Instance() {
  static std::shared_ptr<TSID> instance = std::make_shared<FakeTsid>();
  return instance;
}

}  // namespace

FakeTunes& Tunes() {
  static FakeTunes tunes;
  return tunes;
}

TSID::TSID() = default;
TSID::~TSID() = default;
void TSID::Init() {}
std::shared_ptr<TSID> TSID::GetSid() { return Instance(); }

std::shared_ptr<TSID> TSID::Load(const TuneSource& source) {
  const std::string path = std::get<std::string>(source);
  FakeTunes& tunes = Tunes();
  tunes.calls.push_back("Load " + path);
  // Every load stops and frees the tune held before, readable or not.
  tunes.playing = false;
  tunes.currentPath.clear();
  // An unscripted path returns nullptr, leaving no current path and nothing playing.
  if (!tunes.songsByPath.contains(path)) return nullptr;
  tunes.currentPath = path;
  return Instance();
}

void TSID::sidload(const uint8_t*, int32_t) {}

int32_t TSID::TrackCount() {
  Tunes().calls.push_back("TrackCount");
  // at() throws std::out_of_range when currentPath is not a key of songsByPath.
  return Tunes().songsByPath.at(Tunes().currentPath);
}

std::string TSID::SongName() { return {}; }
std::string TSID::SongAuthor() { return {}; }
std::string TSID::SongCopyright() { return {}; }
int32_t TSID::Update() { return 0; }
