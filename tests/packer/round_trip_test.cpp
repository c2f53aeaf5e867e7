// An archive from CreateGameArchive read back the way the loader reads it,
// and loaded and started by the loader's own actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "loader/game_actions.h"
#include "loader_fakes.h"
#include "packer/archive_writer.h"
#include "platform/zip_reader.h"
#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

// Drops every message CreateGameArchive reports, so the test judges only the archive it writes.
struct IgnoredMessages : MessageSink {
  void ShowMessage(const std::string&) override {}
};

TEST(ArchiveRoundTrip, TheLoaderFindsTheSettingsAndExtractsTheImages) {
  ScratchDirectory scratch;
  fs::create_directory("attach");
  // The two disks are filled with different bytes, so swapped or misnumbered disk entries fail the
  // byte comparison below.
  const std::string disk1(174848, '\x11'), disk2(174848, '\x22'), snapshot(100000, 'v');
  WriteFileBytes("attach/side1.D64", disk1);
  WriteFileBytes("attach/side2.d64", disk2);
  WriteFileBytes("attach/game.vsf", snapshot);
  WriteFileBytes("attach/cover.png", "png");
  WriteFileBytes("attach/tune.psid", "PSID");
  // Gives the snapshot a known modification time that the last check expects back on the extracted
  // copy.
  SetLocalModificationTime("attach/game.vsf", {2010, 10, 10, 10, 10, 10});

  GameEntry entry;
  entry.title = "Caf\xC3\xA9";  // the loader takes the name from the UTF-8 file name
  entry.category = "Arcade";
  entry.subcategory = "Racing";
  entry.trainer = "3";
  entry.disks = "2";
  entry.songNumber = 2;
  entry.diskPaths = {(scratch.path() / "attach/side1.D64").string(),
                     (scratch.path() / "attach/side2.d64").string()};
  entry.snapshotPath = (scratch.path() / "attach/game.vsf").string();
  entry.coverPath = (scratch.path() / "attach/cover.png").string();
  entry.sidPath = (scratch.path() / "attach/tune.psid").string();
  IgnoredMessages messages;
  CreateGameArchive(entry, messages);

  ZipReader reader;
  // The relative path resolves inside the scratch directory, since the attach files written
  // relatively are named through scratch.path(); category and subcategory become folders under
  // games/.
  ASSERT_TRUE(reader.OpenZip("games/Arcade/Racing/Caf\xC3\xA9.zip"));
  const std::string name = "Caf\xC3\xA9";

  // Settings, cover and tune are looked up without regard to case.
  const ZipEntryData settings = reader.ExtractFile("CAF\xC3\xA9.INI", false, 1 << 20);
  ASSERT_EQ(settings.status, ZipStatus::Ok);
  // The title is written with é as the single byte 0xE9, not the UTF-8 pair; Year and Company stay
  // empty because the entry never set them, songNumber 2 gives SID=2, and the snapshot path gives
  // Load=VSF.
  EXPECT_EQ(std::string(settings.bytes.begin(), settings.bytes.end()),
            "Title=Caf\xE9\r\nYear=\r\nCompany=\r\nCategory=Arcade\r\nSubCategory=Racing\r\n"
            "Trainer=3\r\nDisks=2\r\nSID=2\r\nLoad=VSF\r\n");
  const ZipEntryData cover = reader.ExtractFile(name + ".PNG", false, 1 << 20);
  const ZipEntryData tune = reader.ExtractFile(name + ".sid", false, 1 << 20);
  EXPECT_EQ(std::string(cover.bytes.begin(), cover.bytes.end()), "png");
  EXPECT_EQ(std::string(tune.bytes.begin(), tune.bytes.end()), "PSID");

  // Disks=2 and Load=VSF: both numbered disks by exact name, then the snapshot.
  for (const auto& [entryName, bytes] : {std::pair{name + " [1].d64", disk1},
                                         std::pair{name + " [2].d64", disk2},
                                         std::pair{name + ".vsf", snapshot}}) {
    // Each entry is written to disk under temp/ and read back byte for byte; the disks, attached
    // as .D64 and .d64, both come back as lower-case ".d64" with " [1]" and " [2]".
    ASSERT_EQ(reader.ExtractFileToDisk(entryName, "./temp/" + entryName), ZipStatus::Ok) << entryName;
    EXPECT_EQ(ReadFileBytes("temp/" + entryName), bytes) << entryName;
  }
  // Extraction keeps the entry's stored time, so the copy carries the time set on the attached
  // snapshot.
  EXPECT_EQ(LocalModificationTime("temp/" + name + ".vsf"),
            (std::array<int, 6>{2010, 10, 10, 10, 10, 10}));
}

// Corvinel picking the archive in its dialog, then its joystick: what it
// reports and what it starts, with fakes of the window, tune and launcher.
struct LoaderRun {
  // Wires the fakes so the dialog always returns the given archive, then runs LoadGame before
  // StartGame, so everything the loader reports or launches is recorded by the time the
  // constructor returns.
  explicit LoaderRun(const std::string& archive) {
    platform.askOpenFile = [archive](const std::string&, std::string_view, const std::string&) {
      return archive;
    };
    // The tune loader ignores its source and hands back whatever the fakes hold in tune.
    platform.loadTune = [this](const TuneSource&) { return fakes.tune; };
    platform.writeErrorLine = [this](std::string_view line) { errors.emplace_back(line); };
    // Turns a fatal error into an exception, so it leaves the constructor and fails the test with
    // its message.
    platform.fatalError = [](std::string_view message) { throw std::runtime_error(std::string(message)); };
    // Records each launch's argument list and reports it as started.
    platform.startProgram = [this](const std::vector<std::string>& args) {
      started.push_back(args);
      return true;
    };
    // The loader needs an archive reader in its state before LoadGame opens the archive.
    state.archiveReader = NewArchiveReader();
    LoadGame(state, platform);
    StartGame(state, platform);
  }

  // Must stay declared before platform, which is initialised from fakes.Platform(); the lambdas
  // set in the constructor body capture this and read fakes.tune later.
  LoaderFakes fakes;
  LoaderPlatform platform = fakes.Platform();
  LoaderState state;
  // Lines the loader sent to writeErrorLine; a clean run leaves this empty.
  std::vector<std::string> errors;
  std::vector<std::vector<std::string>> started;
};

// A game packed without a snapshot starts from its first disk, whatever the
// letter case of its file's extension.
TEST(ArchiveRoundTrip, CorvinelStartsTheEmulatorOnThePackedDiskOrSnapshot) {
  struct Case {
    const char* title;
    const char* disks;
    std::array<const char*, 2> diskFiles;  // below attach/, or none
    const char* snapshotFile;
    std::vector<std::pair<std::string, std::string>> extracted;  // file in temp/, the attached file it holds
  };
  // Expected outcomes: Disks "1" with two files extracts only the first, "0" still extracts its
  // one file, ".DÖ" becomes ".dÖ", a file without extension gives "Foo.", Disks "2" extracts both
  // numbered disks, and a snapshot is extracted instead of the disk.
  const Case cases[] = {
      {"Foo", "", {"FOO.D64"}, nullptr, {{"Foo.d64", "FOO.D64"}}},
      {"Foo", "1", {"game.g64", "two.d64"}, nullptr, {{"Foo.g64", "game.g64"}}},
      {"Foo", "0", {"game.Prg"}, nullptr, {{"Foo.prg", "game.Prg"}}},
      {"Café", "", {"jeu.DÖ"}, nullptr, {{"Café.dÖ", "jeu.DÖ"}}},
      {"Foo", "", {"game"}, nullptr, {{"Foo.", "game"}}},
      {"Foo", "2", {"one.D64", "two.d64"}, nullptr, {{"Foo [1].d64", "one.D64"}, {"Foo [2].d64", "two.d64"}}},
      {"Foo", "1", {"game.d64"}, "game.vsf", {{"Foo.vsf", "game.vsf"}}},
  };
  for (const Case& c : cases) {
    // Every case has a first disk file, so diskFiles[0] is never null here.
    SCOPED_TRACE(std::string(c.diskFiles[0]) + " disks \"" + c.disks + "\"");
    ScratchDirectory scratch;
    fs::create_directory("attach");
    // Each attached file holds "bytes of " plus its own name, so an extracted file shows which
    // attachment it came from; the lambda returns the absolute path the entry needs.
    auto attach = [&](const char* name) {
      WriteFileBytes(fs::path("attach") / name, std::string("bytes of ") + name);
      return (scratch.path() / "attach" / name).string();
    };
    GameEntry entry;
    entry.title = c.title;
    entry.disks = c.disks;
    for (size_t i = 0; i < c.diskFiles.size(); ++i) {
      if (c.diskFiles[i]) entry.diskPaths[i] = attach(c.diskFiles[i]);
    }
    if (c.snapshotFile) entry.snapshotPath = attach(c.snapshotFile);
    IgnoredMessages messages;
    CreateGameArchive(entry, messages);

    // No category is set, so the archive lies directly under games/.
    const LoaderRun loader((scratch.path() / "games" / (std::string(c.title) + ".zip")).string());
    EXPECT_EQ(loader.errors, std::vector<std::string>{});
    std::vector<std::string> inTemp;
    // Listing temp/ also catches files extracted beyond those expected; the listing is sorted
    // because directory order is unspecified, and each case lists its extracted files already in
    // sorted order.
    for (const fs::directory_entry& file : fs::directory_iterator("temp")) {
      inTemp.push_back(file.path().filename().string());
    }
    std::sort(inTemp.begin(), inTemp.end());
    std::vector<std::string> expected;
    for (const auto& [name, source] : c.extracted) {
      expected.push_back(name);
      EXPECT_EQ(ReadFileBytes(fs::path("temp") / name), "bytes of " + source) << name;
    }
    EXPECT_EQ(inTemp, expected);
    // Only one launch, of x64.exe with -autostart and the first extracted file, e.g. temp/Foo.vsf
    // in the snapshot case.
    EXPECT_EQ(loader.started, (std::vector<std::vector<std::string>>{
                                  {"x64.exe", "-autostart", "temp/" + c.extracted.front().first}}));
  }
}

}  // namespace
