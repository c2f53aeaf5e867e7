// TSID's contract with the audio library, checked against a fake that logs
// every call and lets the test pull values the way the library's thread would.
#include "tuneplayer/tsid.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/audio_stream.h"
#include "tests/tuneplayer/tune_fixture.h"
#include "tuneplayer/sid_player.h"
#include "tuneplayer/tsid_bass.h"

namespace {

// Stands in for the audio library: each call is logged as "what handle", and each stream's state
// is kept as a string, so tests can check both the order of calls and where a stream ended up.
class FakeAudio final : public AudioLibrary {
 public:
  // The proc and user pointer given at creation, which Pull uses to call back. The state is one of
  // "stopped", "playing", "paused" or "freed", and a new stream starts "stopped".
  struct Stream {
    AudioStreamProc proc;
    void* user;
    std::string state = "stopped";
  };

  bool Init(int32_t) override { return true; }
  uint32_t StreamCreate(int32_t frequency, int32_t channels, int32_t flags, AudioStreamProc proc,
                        void* user) override {
    // With refuse set, creation returns handle 0 and logs nothing. This lets a test run TSID with
    // no stream at all.
    if (refuse) return 0;
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(flags, 0);
    // The pre-increment makes the first handle 1 and leaves 0 for refusal. Handles only grow and
    // are never reused, so the largest key in streams is always the newest stream.
    streams[++last] = {proc, user};
    Log("create", last);
    return last;
  }
  bool ChannelPlay(uint32_t handle, bool restart) override {
    // Every play the player issues must restart the stream from its start; a resume would fail
    // here.
    EXPECT_TRUE(restart);
    return Set(handle, "play", "playing");
  }
  bool ChannelPause(uint32_t handle) override { return Set(handle, "pause", "paused"); }
  bool ChannelStop(uint32_t handle) override { return Set(handle, "stop", "stopped"); }
  bool ChannelSetVolume(uint32_t handle, float volume) override {
    std::ostringstream text;
    text << "volume " << volume;
    // The empty state makes Set log the call without changing the stream's state.
    return Set(handle, text.str(), "");
  }
  bool StreamFree(uint32_t handle) override { return Set(handle, "free", "freed"); }

  // The native player a stream feeds.
  SIDBASS* Player(uint32_t handle) { return static_cast<SIDBASS*>(streams.at(handle).user); }

  // What the library's thread would get, if it may call back now.
  std::vector<int16_t> Pull(uint32_t handle, uint32_t bytes) {
    // streams.at throws on a handle never created. A handle that was freed is still found, and
    // then the state check fails.
    Stream& s = streams.at(handle);
    EXPECT_EQ(s.state, "playing");
    // Two bytes per 16-bit value: 4096 bytes gives 2048 values, and 3528 gives 1764.
    std::vector<int16_t> buffer(bytes / 2);
    // The callback runs on the test thread, in place of the library's own thread.
    s.proc(handle, buffer.data(), bytes, s.user);
    return buffer;
  }

  // The calls since the last look.
  std::vector<std::string> Calls() { return std::exchange(log, {}); }

  std::map<uint32_t, Stream> streams;
  bool refuse = false;

 private:
  void Log(const std::string& what, uint32_t handle) { log.push_back(what + " " + std::to_string(handle)); }
  // The call is logged before the check, so a call on a missing or freed stream still shows in
  // Calls and fails there too.
  bool Set(uint32_t handle, const std::string& what, const std::string& state) {
    Log(what, handle);
    auto it = streams.find(handle);
    // Freed streams stay in the map, so only the state tells them apart from live ones.
    if (it == streams.end() || it->second.state == "freed") {
      ADD_FAILURE() << what << " on a stream that is not there";
      return false;
    }
    if (!state.empty()) it->second.state = state;
    return true;
  }

  uint32_t last = 0;
  std::vector<std::string> log;
};

using Calls = std::vector<std::string>;

class TSIDTest : public ::testing::Test {
 protected:
  // audio is shared by all tests, so refuse is cleared and the instance from GetSid is freed
  // before each test. Emptying the log afterwards keeps these setup calls out of what the test
  // checks.
  void SetUp() override {
    audio.refuse = false;
    SetAudioLibrary(&audio);
    InitSidBassModule();
    sid = TSID::GetSid();
    sid->Free();
    audio.Calls();
  }
  void TearDown() override { sid->Free(); }

  // Builds a tune with MakeTune and loads it through a stream pointer, the same path a caller with
  // an open stream takes.
  std::shared_ptr<TSID> LoadTune(const TuneHeader& header = {}) {
    const std::vector<uint8_t> tune = MakeTune(header);
    std::istringstream in(std::string(tune.begin(), tune.end()));
    return TSID::Load(&in);
  }
  // The tune's init routine increments $2000, so this counts how often the player ran init.
  uint8_t InitCount(uint32_t handle) { return audio.Player(handle)->machine->memory[kInitCount]; }
  uint32_t LastHandle() { return audio.streams.empty() ? 0 : audio.streams.rbegin()->first; }

  // One for the process, like the instance whose streams it holds.
  static inline FakeAudio audio;
  std::shared_ptr<TSID> sid;
};

TEST_F(TSIDTest, LoadOfAnAcceptedTuneGivesANewStoppedStream) {
  // Load gives back the process's single instance, not a new object.
  EXPECT_EQ(LoadTune({.songs = 3, .name = "Name", .author = "Author", .released = "1985"}), sid);
  const uint32_t stream = LastHandle();
  EXPECT_EQ(audio.Calls(), Calls({"create " + std::to_string(stream)}));
  EXPECT_EQ(audio.streams.at(stream).state, "stopped");
  EXPECT_EQ(InitCount(stream), 0) << "no song has been started";
  EXPECT_EQ(sid->TrackCount(), 3);
  EXPECT_EQ(sid->SongName(), "Name");
  EXPECT_EQ(sid->SongAuthor(), "Author");
  EXPECT_EQ(sid->SongCopyright(), "1985");
  EXPECT_EQ(sid->Update(), 0);
}

TEST_F(TSIDTest, PlayRunsInitWhilePausedThenRestarts) {
  LoadTune();
  const uint32_t stream = LastHandle();
  const std::string s = " " + std::to_string(stream);
  audio.Calls();
  sid->SetVolume(0.4f);
  // 257 goes to init as the accumulator, which keeps only its low 8 bits, 1. The stream is paused
  // while init runs and then played with restart.
  sid->Play(257);
  EXPECT_EQ(audio.Calls(), Calls({"volume 0.4" + s, "pause" + s, "play" + s}));
  EXPECT_EQ(InitCount(stream), 1);
  EXPECT_EQ(audio.Player(stream)->machine->memory[kInitAccumulator], 1) << "low 8 bits of 257";
  EXPECT_NE(audio.Pull(stream, 4096), std::vector<int16_t>(2048, 0));

  // Stopping a playing tune stops the stream and runs init again, so the count goes to 2. A second
  // Stop, with nothing playing, does neither.
  sid->Stop();
  EXPECT_EQ(audio.Calls(), Calls({"stop" + s}));
  EXPECT_EQ(InitCount(stream), 2);
  sid->Stop();  // not playing: nothing
  EXPECT_EQ(audio.Calls(), Calls{});
  EXPECT_EQ(InitCount(stream), 2);
}

TEST_F(TSIDTest, StopAfterPauseChangesNothingAndPlayStartsAfresh) {
  LoadTune();
  const uint32_t stream = LastHandle();
  const std::string s = " " + std::to_string(stream);
  sid->Play(0);
  sid->Pause();
  audio.Calls();
  // A paused tune is not playing, so Stop makes no call. The next Play pauses, runs init and
  // restarts as usual.
  sid->Stop();
  EXPECT_EQ(audio.Calls(), Calls{});
  EXPECT_EQ(audio.streams.at(stream).state, "paused");
  EXPECT_EQ(InitCount(stream), 1);
  sid->Play(0);
  EXPECT_EQ(audio.Calls(), Calls({"pause" + s, "play" + s}));
  EXPECT_EQ(InitCount(stream), 2);
}

TEST_F(TSIDTest, UnreadableSourcesGiveNoneAfterStoppingTheTune) {
  // These are an empty source, a missing path, an unknown embedded name and a null stream. Each
  // one must give nullptr.
  const std::vector<TuneSource> sources = {std::monostate{}, std::string("/no/such/tune.sid"),
                                           std::string("incbin::NoSuchTune.sid"), static_cast<std::istream*>(nullptr)};
  for (const TuneSource& source : sources) {
    SCOPED_TRACE(source.index());
    LoadTune({.songs = 4, .name = "Old"});
    const uint32_t stream = LastHandle();
    sid->Play(0);
    audio.Calls();
    EXPECT_EQ(TSID::Load(source), nullptr);
    EXPECT_EQ(audio.Calls(), Calls({"stop " + std::to_string(stream)}));
    EXPECT_EQ(sid->TrackCount(), 1);
    EXPECT_EQ(sid->SongName(), "");
    // The old stream is bound to a deleted player: it must never run again.
    sid->SetVolume(0.4f);
    sid->Play(0);
    sid->Pause();
    sid->Stop();
    EXPECT_EQ(audio.Calls(), Calls{});
  }
}

// Switches the sample channel of the current tune's machine on: nibbles from
// $3000, where memory holds 0, fetched at the period's pace.
void StartSample(SidMachine& machine, uint16_t period) {
  // Each 16-bit value is split into low and high bytes. For example, start $3000 gives $00 then
  // $30, and a period of $FFFF gives $FF twice. The final write of $FF to $D41D triggers the
  // channel.
  const std::pair<uint32_t, uint32_t> writes[] = {
      {0xD41E, 0x00}, {0xD41F, 0x30}, {0xD43D, 0x00}, {0xD43E, 0x40},
      {0xD45D, period & 0xFFu}, {0xD45E, period >> 8u}, {0xD41D, 0xFF},
  };
  for (auto [address, value] : writes) machine.WriteMemory(address, value);
}

TEST_F(TSIDTest, TheSampleOutputOutlastsTheNextLoad) {
  // The first tune's channel fetches a nibble 0 at once: silent voices (315)
  // plus a sample output of (0 - 7) * 1024.
  LoadTune();
  StartSample(*audio.Player(LastHandle())->machine, 1);
  sid->Play(0);
  // One 1764-value frame. Its last value is 315 - 7168 = -6853.
  EXPECT_EQ(audio.Pull(LastHandle(), 3528).back(), 315 - 7168);

  // The second tune's channel fetches its first nibble only after 2,940
  // values; until then it plays the output the first tune left.
  LoadTune();
  StartSample(*audio.Player(LastHandle())->machine, 0xFFFF);
  sid->Play(0);
  // 2,940 values is more than the 1,764 pulled, so every value is still the first tune's level.
  EXPECT_EQ(audio.Pull(LastHandle(), 3528), std::vector<int16_t>(1764, 315 - 7168));
}

TEST_F(TSIDTest, StreamIsReadFromItsPositionAndLeftOpen) {
  const std::vector<uint8_t> tune = MakeTune({.songs = 7});
  std::string data = "not a tune, skip me";
  // The 19 junk bytes come before the tune. Load must start reading at the seek position, not at
  // the stream's beginning.
  const auto offset = static_cast<std::streamoff>(data.size());
  data.append(tune.begin(), tune.end());
  std::istringstream in(data);
  in.seekg(offset);
  EXPECT_EQ(TSID::Load(&in), sid);
  EXPECT_EQ(sid->TrackCount(), 7);
  EXPECT_TRUE(in.good());
  // Load consumes exactly the tune's bytes and leaves the stream good, at the end of the data.
  EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(data.size()));
}

TEST_F(TSIDTest, AStreamThatThrowsOnFailureLoadsLikeAnyOther) {
  const std::vector<uint8_t> tune = MakeTune({.songs = 7});
  std::istringstream in(std::string(tune.begin(), tune.end()));
  // eofbit is included, so a read past the end would throw. A loader that stops at the tune's
  // length never triggers it.
  in.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
  EXPECT_EQ(TSID::Load(&in), sid);
  EXPECT_EQ(sid->TrackCount(), 7);
}

TEST_F(TSIDTest, RefusedDataKeepTheOldStreamUntilATuneIsAccepted) {
  LoadTune();
  const std::string first = std::to_string(LastHandle());
  audio.Calls();

  std::istringstream notPsid("RSID and then some bytes that are not a tune at all, long enough to pass the length"
                             " test of the loader so that only the magic refuses them");
  // Unlike an unreadable source, refused data still returns the instance, but with the defaults of
  // one track and an empty name.
  EXPECT_EQ(TSID::Load(&notPsid), sid);
  EXPECT_EQ(sid->TrackCount(), 1);
  EXPECT_EQ(sid->SongName(), "");
  sid->Play(0);  // the old stream belongs to the deleted player
  EXPECT_EQ(audio.Calls(), Calls{});

  LoadTune();
  const std::string second = std::to_string(LastHandle());
  // The first stream is freed only now, when a tune is accepted, and just before the new stream is
  // created.
  EXPECT_EQ(audio.Calls(), Calls({"free " + first, "create " + second}));
}

TEST_F(TSIDTest, WithoutAStreamOrAfterFreeEverythingIsANoOp) {
  // Creation gets handle 0, yet the header is still read; every later call must then skip the
  // library.
  audio.refuse = true;
  EXPECT_EQ(LoadTune({.songs = 2}), sid);
  EXPECT_EQ(sid->TrackCount(), 2);
  audio.Calls();
  sid->SetVolume(0.4f);
  sid->Play(0);
  sid->Pause();
  sid->Stop();
  EXPECT_EQ(audio.Calls(), Calls{});

  audio.refuse = false;
  LoadTune({.songs = 2, .name = "Gone"});
  audio.Calls();
  sid->Free();
  // A second Free, and every call after it including sidload with no data, must reach no stream
  // and leave the defaults in place.
  sid->Free();
  sid->SetVolume(0.4f);
  sid->Play(0);
  sid->Pause();
  sid->Stop();
  sid->sidload(nullptr, 0);
  EXPECT_EQ(audio.Calls(), Calls{});
  EXPECT_EQ(sid->TrackCount(), 1);
  EXPECT_EQ(sid->SongName(), "");
  EXPECT_EQ(sid->SongAuthor(), "");
  EXPECT_EQ(sid->SongCopyright(), "");
}

TEST_F(TSIDTest, OneInstanceForTheProcess) {
  InitSidBassModule();
  EXPECT_EQ(TSID::GetSid(), sid);
  auto other = std::make_shared<TSIDBASS>();
  other->Init();
  // Init on another instance does not replace currentSid while it already holds one, so Load keeps
  // going to the original instance and other stays at one track.
  EXPECT_EQ(TSID::GetSid(), sid) << "Init only fills an empty currentSid";
  EXPECT_EQ(TSID::Load(std::monostate{}), nullptr);
  EXPECT_EQ(other->TrackCount(), 1);

  // currentSid is restored afterwards, because later tests and TearDown reach the instance through
  // GetSid.
  const std::shared_ptr<TSID> saved = currentSid;
  currentSid.reset();
  try {
    TSID::GetSid();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No SID instance. You need to import one of the SID audio modules.");
  }
  EXPECT_THROW(TSID::Load(std::string("/no/such/tune.sid")), std::runtime_error);
  currentSid = saved;
}

}  // namespace
