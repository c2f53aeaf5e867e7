// LoadGame and StartGame on archives written by Python's zipfile, in a
// working directory of their own, with fakes of the dialog, window, player,
// launcher and fatal error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive_fixture.h"
#include "loader/game_actions.h"
#include "loader/tconfig.h"
#include "platform/zip_reader.h"

namespace fs = std::filesystem;

namespace {

// Thrown by the fatalError fake so that LoadGame unwinds to LoadMessage, which returns the
// message; code after the fatal point in LoadGame does not run.
struct FatalCalled {
  std::string message;
};

// Window fake whose only effect is recording MoveMouse targets; every input query reports nothing.
class FakeWindow : public GameWindow {
 public:
  bool CloseRequested() override { return false; }
  bool KeyHit(int) override { return false; }
  int MouseX() override { return 0; }
  int MouseY() override { return 0; }
  bool MouseHit(int) override { return false; }
  void FlushMouse() override {}
  void MoveMouse(int x, int y) override { moves.push_back({x, y}); }
  void SetIcon(const Image&) override {}
  void Present() override {}
  std::vector<std::pair<int, int>> moves;
};

// Writes down every call, in order.
class FakeTune : public TSID {
 public:
  // Logs into a vector owned by the fixture, so tests read every player call in order from
  // tuneLog_.
  explicit FakeTune(std::vector<std::string>& log) : log_(log) {}
  void doInit() override {}
  void doLoad() override {}
  void Stop() override { log_.push_back("Stop"); }
  void Play(int32_t song) override { log_.push_back("Play " + std::to_string(song)); }
  void Pause() override { log_.push_back("Pause"); }
  // std::to_string prints six decimals, so a volume of 0.4 is logged as "SetVolume 0.400000".
  void SetVolume(float volume) override { log_.push_back("SetVolume " + std::to_string(volume)); }
  void Free() override { log_.push_back("Free"); }

 private:
  std::vector<std::string>& log_;
};

// Runs each test in its own folder under the system temp path, with the working directory switched
// to it, because the loader writes to a relative "./temp/". Every platform hook is a lambda that
// records into the vectors below.
class GameArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("game_archive_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes any folder of the same name first, so TempFiles and FilesBelow see only this test's
    // files.
    fs::remove_all(root_);
    fs::create_directories(root_ / "games");
    oldWorking_ = fs::current_path();
    fs::current_path(root_);

    state_.archiveReader = NewArchiveReader();
    player_ = std::make_shared<FakeTune>(tuneLog_);
    platform_.window = &window_;
    // The dialog returns chosen_ and records its title, filter and folder joined by "|". An empty
    // chosen_ makes LoadGame treat the dialog as cancelled, as
    // CancellingKeepsThePreviousGameStartable checks.
    platform_.askOpenFile = [this](const std::string& title, std::string_view filter,
                                   const std::string& folder) {
      dialogs_.push_back(title + "|" + std::string(filter) + "|" + folder);
      return chosen_;
    };
    platform_.writeLine = [this](std::string_view line) { lines_.emplace_back(line); };
    platform_.writeErrorLine = [this](std::string_view line) { errorLines_.emplace_back(line); };
    platform_.fatalError = [](std::string_view message) { throw FatalCalled{std::string(message)}; };
    // Records each argument vector and reports a successful start.
    platform_.startProgram = [this](const std::vector<std::string>& args) {
      started_.push_back(args);
      return true;
    };
    // An istream source is drained and logged by its bytes, and a string source by its name; both
    // return the shared player_. Any other source logs "Load none" and returns null.
    platform_.loadTune = [this](const TuneSource& source) -> std::shared_ptr<TSID> {
      if (auto* stream = std::get_if<std::istream*>(&source)) {
        std::stringstream bytes;
        bytes << (*stream)->rdbuf();
        tuneLog_.push_back("Load stream " + bytes.str());
        return player_;
      }
      if (auto* name = std::get_if<std::string>(&source)) {
        tuneLog_.push_back("Load " + *name);
        return player_;
      }
      tuneLog_.push_back("Load none");
      return nullptr;
    };
  }
  // Restores the working directory before removing root_, so the folder being removed is no longer
  // the current one.
  void TearDown() override {
    fs::current_path(oldWorking_);
    fs::remove_all(root_);
  }

  // Writes games/NAME.zip and makes the dialog choose it.
  fs::path Choose(const std::string& fileName, const std::vector<FixtureEntry>& entries) {
    fs::path zip = root_ / "games" / fileName;
    WriteArchive(zip, entries);
    // The dialog returns this full path on the next LoadGame.
    chosen_ = zip.string();
    return zip;
  }

  // An empty result means only that no fatal error was raised, not that a game was loaded.
  std::string LoadMessage() {
    try {
      LoadGame(state_, platform_);
    } catch (const FatalCalled& fatal) {
      return fatal.message;
    }
    return "";
  }

  std::vector<std::string> TempFiles() {
    // A missing temp folder counts as no files.
    return fs::exists(root_ / "temp") ? FilesBelow(root_ / "temp") : std::vector<std::string>{};
  }

  // The lines after "Path: ", "File: " and the joined path.
  std::vector<std::string> LinesAfterPaths() {
    // LoadGame first prints the path, the name and the joined path, so disk names start at index
    // 3; with fewer lines, all of them are returned.
    return lines_.size() < 3 ? lines_ : std::vector<std::string>(lines_.begin() + 3, lines_.end());
  }

  fs::path root_;
  fs::path oldWorking_;
  LoaderState state_;
  LoaderPlatform platform_;
  FakeWindow window_;
  std::vector<std::string> tuneLog_;
  // Every loadTune call returns this one player, so tests can compare state_.sidTune with it.
  std::shared_ptr<TSID> player_;
  std::string chosen_;
  std::vector<std::string> dialogs_;
  std::vector<std::string> lines_;
  std::vector<std::string> errorLines_;
  std::vector<std::vector<std::string>> started_;
};

// Settings read into the loader state.
struct SettingsCase {
  std::string settings;
  int32_t year;
  std::string trainer;
  // Expected tuneSong, read from the SID key.
  int32_t song;
  int32_t disks;
  std::string load, trueDrive, fullScreen, company;
};

// Keys match in any letter case, but spaces around "=" make the line count for nothing. Disks
// reads "$02" as 2 and SID reads "%11" as 3, while "two" gives 0. A non-empty trainer gets a
// leading "+" and keeps any space after the "=". Load, TrueDrive and FullScreen are lowercased,
// and the single high byte in the company comes out as a two-byte UTF-8 sequence.
const SettingsCase kSettingsCases[] = {
    {"Title=Foo\r\nYear=1984\r\nCompany=Ocean\r\nTrainer=3\r\nDisks=2\r\nSID=1\r\nLoad=VSF\r\n", 1984,
     "+3", 1, 2, "vsf", "", "", "Ocean"},
    {"YEAR=1984\r\n", 1984, "", 0, 0, "", "", "", ""},
    {"year = 1984\r\n", 0, "", 0, 0, "", "", "", ""},
    {"Disks=$02\r\n", 0, "", 0, 2, "", "", "", ""},
    {"Disks=two\r\n", 0, "", 0, 0, "", "", "", ""},
    {"Trainer=\r\n", 0, "", 0, 0, "", "", "", ""},
    {"Trainer= 5 lives\r\n", 0, "+ 5 lives", 0, 0, "", "", "", ""},
    {"SID=%11\r\nLoad=D64\r\nTrueDrive=YES\r\nFullScreen=No\r\n", 0, "", 3, 0, "d64", "yes", "no", ""},
    {"Company=Caf\xE9 Soft\r\n", 0, "", 0, 0, "", "", "", "Caf\xC3\xA9 Soft"},
};

// Every row loads a new Foo.zip through the same fixture, so each expectation also shows that a
// value is reset when its key is missing.
TEST_F(GameArchiveTest, ReadsTheSettingsIntoTheLoaderState) {
  for (const SettingsCase& c : kSettingsCases) {
    SCOPED_TRACE(c.settings);
    Choose("Foo.zip", {{"Foo.ini", c.settings}});
    ASSERT_EQ(LoadMessage(), "");
    EXPECT_EQ(state_.gameYear, c.year);
    EXPECT_EQ(state_.gameTrainer, c.trainer);
    EXPECT_EQ(state_.tuneSong, c.song);
    EXPECT_EQ(state_.diskCount, c.disks);
    EXPECT_EQ(state_.loadType, c.load);
    EXPECT_EQ(state_.trueDrive, c.trueDrive);
    EXPECT_EQ(state_.fullScreen, c.fullScreen);
    EXPECT_EQ(state_.gameCompany, c.company);
  }
}

// Which entries land in "./temp/" and which disk names are printed.
struct ExtractionCase {
  std::string settings;
  std::vector<std::string> entries;  // besides Foo.ini
  // Disk names printed after the three path lines.
  std::vector<std::string> printed;
  // Files expected in "./temp/" afterwards, each holding "image " followed by its name.
  std::vector<std::string> extracted;
};

// With two or more disks, every "[n].d64" name is printed whether or not the archive has it, and
// the entries that are present are extracted. The snapshot joins them only for vsf, so prg with
// three disks leaves "Foo.prg" in the archive. A non-numeric Disks value counts as a single image,
// and the load type is lowercased before it names the image, as "CRT" shows.
const ExtractionCase kExtractionCases[] = {
    {"Disks=2\r\nLoad=VSF\r\n",
     {"Foo [1].d64", "Foo [2].d64", "Foo.vsf"},
     {"Foo [1].d64", "Foo [2].d64"},
     {"Foo [1].d64", "Foo [2].d64", "Foo.vsf"}},
    {"Disks=3\r\nLoad=prg\r\n",
     {"Foo [1].d64", "Foo [2].d64", "Foo [3].d64", "Foo.prg"},
     {"Foo [1].d64", "Foo [2].d64", "Foo [3].d64"},
     {"Foo [1].d64", "Foo [2].d64", "Foo [3].d64"}},
    {"Load=D64\r\n", {"Foo.d64", "Foo.D64"}, {}, {"Foo.d64"}},
    // A single image in other letter case is taken only where none matches exactly.
    {"Load=D64\r\n", {"Foo.D64", "Foo.d64"}, {}, {"Foo.d64"}},
    {"Disks=two\r\nLoad=prg\r\n", {"Foo.prg", "Foo [1].d64"}, {}, {"Foo.prg"}},
    {"Disks=1\r\nLoad=CRT\r\n", {"Foo.crt"}, {}, {"Foo.crt"}},
    // Entries are taken by their exact names.
    {"Disks=2\r\nLoad=d64\r\n", {"foo [1].d64", "Foo [2].D64"}, {"Foo [1].d64", "Foo [2].d64"}, {}},
    // The packer's "Load=VSF" without a snapshot: nothing written, the load goes on.
    {"Title=Foo\r\nDisks=1\r\nLoad=VSF\r\n", {"Foo.d64"}, {}, {}},
    {"Disks=2\r\nLoad=VSF\r\n", {"Foo [1].d64"}, {"Foo [1].d64", "Foo [2].d64"}, {"Foo [1].d64"}},
    {"", {"Foo."}, {}, {"Foo."}},
    // A "disks" value far beyond the archive's entries ends with them.
    {"Disks=2000000000\r\nLoad=d64\r\n", {"Foo [1].d64"}, {"Foo [1].d64", "Foo [2].d64"}, {"Foo [1].d64"}},
};

// The temp folder and the printed lines are cleared for each row. Comparing file contents shows
// which of two entries with the same name in different case was copied.
TEST_F(GameArchiveTest, ExtractsTheImagesTheSettingsName) {
  for (const ExtractionCase& c : kExtractionCases) {
    SCOPED_TRACE(c.settings);
    std::vector<FixtureEntry> entries = {{"Foo.ini", c.settings}};
    for (const std::string& name : c.entries) entries.push_back({name, "image " + name});
    Choose("Foo.zip", entries);
    fs::remove_all(root_ / "temp");
    lines_.clear();
    ASSERT_EQ(LoadMessage(), "");
    EXPECT_EQ(LinesAfterPaths(), c.printed);
    EXPECT_EQ(TempFiles(), c.extracted);
    for (const std::string& name : c.extracted) {
      EXPECT_EQ(ReadWholeFile(root_ / "temp" / name), "image " + name);
    }
  }
}

// The dialog gets an empty title, the filter "zip" and the working directory. The folder is
// printed with a trailing slash and the name without ".zip", and the pointer is moved to 480,384.
TEST_F(GameArchiveTest, PrintsThePathAndAsksForAZipInTheWorkingDirectory) {
  Choose("Foo.zip", {{"Foo.ini", "Load=d64\r\n"}});
  ASSERT_EQ(LoadMessage(), "");
  std::string games = (root_ / "games").string();
  EXPECT_EQ(dialogs_, std::vector<std::string>{"|zip|" + root_.string()});
  EXPECT_EQ(lines_, (std::vector<std::string>{"Path: " + games + "/", "File: Foo", games + "/Foo"}));
  EXPECT_EQ(state_.gameFile, chosen_);
  EXPECT_EQ(state_.gameDir, games + "/");
  EXPECT_EQ(state_.gameName, "Foo");
  EXPECT_EQ(window_.moves, (std::vector<std::pair<int, int>>{{480, 384}}));
}

// Only a name ending in exactly ".zip" loses its ending, so the game is "Foo.ZIP" and its settings
// entry is "Foo.ZIP.ini".
TEST_F(GameArchiveTest, TakesANameNotEndingInExactlyZipWhole) {
  Choose("Foo.ZIP", {{"Foo.ZIP.ini", "Year=1987\r\n"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.gameName, "Foo.ZIP");
  EXPECT_EQ(state_.gameYear, 1987);
}

TEST_F(GameArchiveTest, FindsSettingsCoverAndTuneWithoutRegardToCase) {
  Choose("Foo.zip", {{"FOO.INI", "SID=1\r\n"}, {"foo.PNG", TinyPng()}, {"Foo.Sid", "PSID tune"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.tuneSong, 1);
  ASSERT_TRUE(state_.coverImage);
  EXPECT_EQ(state_.coverImage->width, 2);
  EXPECT_EQ(state_.coverImage->height, 1);
  EXPECT_FALSE(state_.coverImage->filtered);
  EXPECT_EQ(tuneLog_, (std::vector<std::string>{"Load stream PSID tune", "SetVolume 0.400000", "Play 1"}));
}

// A cover that does not decode leaves coverImage empty. With no tune entry, loadTune first gets a
// source that is neither stream nor name, and then the built-in tune plays on the game's song 2.
TEST_F(GameArchiveTest, PlaysTheBuiltInTuneWithTheGamesSongWhenItHasNone) {
  Choose("Foo.zip", {{"Foo.ini", "SID=2\r\n"}, {"Foo.png", "not a picture"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_FALSE(state_.coverImage);
  EXPECT_EQ(tuneLog_, (std::vector<std::string>{"Load none", "Load incbin::Remark_Music.sid",
                                                "SetVolume 0.400000", "Play 2"}));
}

// With music off, the tune is still loaded and given its volume; only Play is skipped.
TEST_F(GameArchiveTest, LoadsButDoesNotPlayTheTuneWhileMusicIsOff) {
  state_.musicOn = 0;
  Choose("Foo.zip", {{"Foo.ini", ""}, {"Foo.sid", "tune"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(tuneLog_, (std::vector<std::string>{"Load stream tune", "SetVolume 0.400000"}));
}

// Entries of 17 MiB are refused: the tune and cover are dropped, so the second load call is the
// built-in tune. The same size in the settings entry is fatal instead.
TEST_F(GameArchiveTest, RefusesOversizedEntriesInMemory) {
  std::string huge(17 * 1024 * 1024, 'A');
  Choose("Foo.zip", {{"Foo.ini", "Load=d64\r\n"}, {"Foo.sid", huge}, {"Foo.png", huge}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_FALSE(state_.coverImage);
  EXPECT_EQ(tuneLog_.at(1), "Load incbin::Remark_Music.sid");

  Choose("Bar.zip", {{"Bar.ini", huge}});
  EXPECT_EQ(LoadMessage(), "Game file is corrupt!");
}

// Extracted files are overwritten, which undoes the change made between the two loads. Each load
// runs the full load, volume and play sequence again.
TEST_F(GameArchiveTest, LoadingTheSameArchiveTwiceOverwritesItsFilesAndRestartsTheTune) {
  Choose("Foo.zip", {{"Foo.ini", "Load=d64\r\nSID=1\r\n"}, {"Foo.d64", "disk"}, {"Foo.sid", "tune"}});
  ASSERT_EQ(LoadMessage(), "");
  std::ofstream(root_ / "temp" / "Foo.d64") << "changed by the emulator";
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(ReadWholeFile(root_ / "temp" / "Foo.d64"), "disk");
  std::vector<std::string> once = {"Load stream tune", "SetVolume 0.400000", "Play 1"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(tuneLog_, twice);
}

// Keys absent from B.ini reset trueDrive, fullScreen and diskCount, so the start command carries
// no flags over from A.
TEST_F(GameArchiveTest, SettingsOfTheGameBeforeDoNotCarryOver) {
  Choose("A.zip", {{"A.ini", "Disks=2\r\nLoad=d64\r\nTrueDrive=yes\r\nFullScreen=yes\r\n"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.trueDrive, "yes");
  Choose("B.zip", {{"B.ini", "Load=prg\r\n"}, {"B.prg", "program"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.trueDrive, "");
  EXPECT_EQ(state_.fullScreen, "");
  EXPECT_EQ(state_.diskCount, 0);
  StartGame(state_, platform_);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{"x64.exe", "-autostart", "temp/B.prg"}));
}

// An empty dialog answer keeps the loaded game. Fade is set to 1, nothing is printed or loaded,
// the pointer is still moved to 480,384, and StartGame still starts the earlier game.
TEST_F(GameArchiveTest, CancellingKeepsThePreviousGameStartable) {
  Choose("Foo.zip", {{"Foo.ini", "Load=d64\r\n"}, {"Foo.d64", "disk"}});
  ASSERT_EQ(LoadMessage(), "");
  std::string loaded = chosen_;
  lines_.clear();
  tuneLog_.clear();
  chosen_.clear();
  state_.fade = 0;
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.fade, 1.0f);
  EXPECT_EQ(state_.gameFile, loaded);
  EXPECT_EQ(state_.gameName, "Foo");
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(tuneLog_.empty());
  EXPECT_EQ(window_.moves.back(), std::make_pair(480, 384));
  StartGame(state_, platform_);
  EXPECT_EQ(started_.size(), 1u);
}

// A file that is not a zip fails only after the three path lines are printed. An archive whose
// settings entry lacks its own name, here Bar.zip holding Foo.ini, is fatal too and extracts
// nothing.
TEST_F(GameArchiveTest, EndsWithAFatalErrorOnAFileThatIsNoGameArchive) {
  std::ofstream(root_ / "games" / "Foo.zip") << "no zip at all";
  chosen_ = (root_ / "games" / "Foo.zip").string();
  EXPECT_EQ(LoadMessage(), "Game file is corrupt!");
  EXPECT_EQ(lines_.size(), 3u);  // the path lines come first

  Choose("Bar.zip", {{"Foo.ini", "Load=d64\r\n"}, {"Bar.d64", "disk"}});
  EXPECT_EQ(LoadMessage(), "Game file is corrupt!");
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

// SpoilFile damages the stored bytes of the second disk. The first disk stays extracted, the
// damaged one leaves no file behind, and the load ends fatally.
TEST_F(GameArchiveTest, ACorruptImageLeavesNoFileAndEndsWithAFatalError) {
  fs::path zip = Choose("Foo.zip", {{"Foo.ini", "Disks=2\r\nLoad=d64\r\n"},
                                    {"Foo [1].d64", "first disk"},
                                    {"Foo [2].d64", "SECOND DISK", true}});
  SpoilFile(zip, "SECOND DISK");
  EXPECT_EQ(LoadMessage(), "Game file is corrupt!");
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"Foo [1].d64"});
}

// A plain file named temp keeps the folder from being created, which LoadGame reports as a fatal
// write error.
TEST_F(GameArchiveTest, EndsWithAFatalErrorWhenTempCannotBeWritten) {
  std::ofstream(root_ / "temp") << "a file where the folder should be";
  Choose("Foo.zip", {{"Foo.ini", "Load=d64\r\n"}, {"Foo.d64", "disk"}});
  EXPECT_EQ(LoadMessage(), "Couldn't write temp file(s)");
}

// The archive's file name is UTF-8 while the entries inside use single-byte names. The game name
// stays as given, the company is converted to UTF-8, and the image is extracted and started under
// the UTF-8 name.
TEST_F(GameArchiveTest, OpensAnArchiveUnderItsUtf8NameByItsLatin1Entries) {
  Choose("Caf\xC3\xA9.zip", {{"Caf\xE9.ini", "Load=d64\r\nCompany=\xC9lite\r\n"}, {"Caf\xE9.d64", "disk"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.gameName, "Caf\xC3\xA9");
  EXPECT_EQ(state_.gameCompany, "\xC3\x89lite");
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"Caf\xC3\xA9.d64"});
  StartGame(state_, platform_);
  EXPECT_EQ(lines_.back(), "x64.exe -autostart \"temp\\Caf\xC3\xA9.d64\"");
}

// For each hostile load type, at one or two disks, nothing is written under root_, not even a temp
// folder. StartGame then prints the load type and an empty line and starts nothing.
TEST_F(GameArchiveTest, ALoadTypeReachingOutOfTempExtractsAndStartsNothing) {
  for (std::string load : {"d64/../../../escaped", "x/../../escaped", "d64\\..\\escaped", "./../escaped"}) {
    SCOPED_TRACE(load);
    for (int32_t disks : {1, 2}) {
      Choose("Foo.zip", {{"Foo.ini", "Disks=" + std::to_string(disks) + "\r\nLoad=" + load + "\r\n"},
                         {"Foo." + load, "hostile"}});
      ASSERT_EQ(LoadMessage(), "");
      EXPECT_EQ(FilesBelow(root_), (std::vector<std::string>{"games", "games/Foo.zip"}));
      lines_.clear();
      StartGame(state_, platform_);
      EXPECT_EQ(lines_, (std::vector<std::string>{load, ""}));
      EXPECT_TRUE(started_.empty());
    }
  }
}

// Dots at the end of the game name are kept, so the snapshot becomes "Wait....vsf".
TEST_F(GameArchiveTest, AGameNamedWithDotsExtractsAndStarts) {
  Choose("Wait....zip", {{"Wait....ini", "Disks=2\r\nLoad=VSF\r\n"},
                         {"Wait... [1].d64", "disk one"},
                         {"Wait... [2].d64", "disk two"},
                         {"Wait....vsf", "snapshot"}});
  ASSERT_EQ(LoadMessage(), "");
  EXPECT_EQ(state_.gameName, "Wait...");
  EXPECT_EQ(TempFiles(), (std::vector<std::string>{"Wait... [1].d64", "Wait... [2].d64", "Wait....vsf"}));
  StartGame(state_, platform_);
  EXPECT_EQ(started_, (std::vector<std::vector<std::string>>{{"x64.exe", "-autostart", "temp/Wait....vsf"}}));
}

// StartGame on a loaded game: what it prints and starts.
struct StartCase {
  std::string settings;
  std::vector<std::string> images;  // besides My Game.ini
  // Lines printed by StartGame.
  std::vector<std::string> lines;
  std::vector<std::string> args;  // empty: nothing started
};

// With one disk only the command is printed; with more, the lowercased load type comes before it.
// Prg over several disks prints "prg" and an empty line and starts nothing. TrueDrive "Yes" still
// adds its flag because the value is lowercased.
const StartCase kStartCases[] = {
    {"Load=d64\r\n", {"My Game.d64"}, {R"(x64.exe -autostart "temp\My Game.d64")"},
     {"x64.exe", "-autostart", "temp/My Game.d64"}},
    // Cratewright's single disk keeps its file's "D64"; the image goes to "./temp/" as the command names it.
    {"Disks=1\r\nLoad=D64\r\n", {"My Game.D64"}, {R"(x64.exe -autostart "temp\My Game.d64")"},
     {"x64.exe", "-autostart", "temp/My Game.d64"}},
    {"Disks=2\r\nLoad=D64\r\n", {"My Game [1].d64", "My Game [2].d64"},
     {"d64", R"(x64.exe -autostart "temp\My Game [1].d64")"},
     {"x64.exe", "-autostart", "temp/My Game [1].d64"}},
    {"Disks=2\r\nLoad=vsf\r\n", {"My Game [1].d64", "My Game [2].d64", "My Game.vsf"},
     {"vsf", R"(x64.exe -autostart "temp\My Game.vsf")"},
     {"x64.exe", "-autostart", "temp/My Game.vsf"}},
    {"Disks=2\r\nLoad=prg\r\n", {"My Game [1].d64", "My Game [2].d64"}, {"prg", ""}, {}},
    {"Load=prg\r\nFullScreen=yes\r\nTrueDrive=Yes\r\n", {"My Game.prg"},
     {R"(x64.exe -truedrive -fullscreen -autostart "temp\My Game.prg")"},
     {"x64.exe", "-truedrive", "-fullscreen", "-autostart", "temp/My Game.prg"}},
};

// StartGame stops and frees the tune before anything else and writes no error lines, even in the
// prg row where no emulator starts.
TEST_F(GameArchiveTest, StartsTheEmulatorOnTheExtractedImage) {
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.settings);
    std::vector<FixtureEntry> entries = {{"My Game.ini", c.settings}};
    for (const std::string& name : c.images) entries.push_back({name, "image"});
    Choose("My Game.zip", entries);
    ASSERT_EQ(LoadMessage(), "");
    lines_.clear();
    tuneLog_.clear();
    started_.clear();
    StartGame(state_, platform_);
    EXPECT_EQ(lines_, c.lines);
    EXPECT_EQ(errorLines_, std::vector<std::string>{});
    EXPECT_EQ(tuneLog_, (std::vector<std::string>{"Stop", "Free"}));
    EXPECT_EQ(started_, c.args.empty() ? std::vector<std::vector<std::string>>{}
                                       : std::vector<std::vector<std::string>>{c.args});
  }
}

// A game whose archive lacks an image or snapshot that its settings name,
// loaded over files of those names that an earlier game left in "./temp/".
struct MissingImageCase {
  std::string settings;
  std::vector<std::string> images;  // in the archive, besides Test Game.ini
  std::string missing;              // the first one it lacks
  std::vector<std::string> lines;   // printed by StartGame, as for a complete archive
};

// The expected lines are those a complete archive would print, so the lack shows only in
// missingEntry and the error line.
const MissingImageCase kMissingImageCases[] = {
    // Cratewright's archive when no snapshot was attached.
    {"Title=Test Game\r\nDisks=\r\nSID=0\r\nLoad=VSF\r\n", {}, "Test Game.vsf",
     {R"(x64.exe -autostart "temp\Test Game.vsf")"}},
    {"Disks=1\r\nLoad=VSF\r\n", {"Test Game.d64"}, "Test Game.vsf",
     {R"(x64.exe -autostart "temp\Test Game.vsf")"}},
    {"Disks=2\r\nLoad=VSF\r\n", {"Test Game [1].d64", "Test Game [2].d64"}, "Test Game.vsf",
     {"vsf", R"(x64.exe -autostart "temp\Test Game.vsf")"}},
    // A disk beside the snapshot or the first disk would be an earlier game's too.
    {"Disks=2\r\nLoad=VSF\r\n", {"Test Game [2].d64", "Test Game.vsf"}, "Test Game [1].d64",
     {"vsf", R"(x64.exe -autostart "temp\Test Game.vsf")"}},
    {"Disks=2\r\nLoad=VSF\r\n", {"Test Game [1].d64", "Test Game.vsf"}, "Test Game [2].d64",
     {"vsf", R"(x64.exe -autostart "temp\Test Game.vsf")"}},
    {"Disks=2\r\nLoad=d64\r\n", {"Test Game [1].d64"}, "Test Game [2].d64",
     {"d64", R"(x64.exe -autostart "temp\Test Game [1].d64")"}},
    {"Disks=3\r\nLoad=d64\r\n", {"Test Game [1].d64", "Test Game [2].d64"}, "Test Game [3].d64",
     {"d64", R"(x64.exe -autostart "temp\Test Game [1].d64")"}},
    // More disks than the archive has entries: the loader stops looking at its entry count.
    {"Disks=2000000000\r\nLoad=d64\r\n", {"Test Game [1].d64", "Test Game [2].d64"}, "Test Game [3].d64",
     {"d64", R"(x64.exe -autostart "temp\Test Game [1].d64")"}},
};

// Every stale file is written with "earlier" content before the load. LoadGame records the first
// lacking entry in missingEntry; StartGame then prints as usual, adds one error line naming that
// entry and starts nothing.
TEST_F(GameArchiveTest, StartsNothingOnAStaleFileTheArchiveDidNotProvide) {
  const std::vector<std::string> stale = {"Test Game.vsf", "Test Game.d64", "Test Game [1].d64",
                                          "Test Game [2].d64", "Test Game [3].d64"};
  for (const MissingImageCase& c : kMissingImageCases) {
    SCOPED_TRACE(c.settings + " without " + c.missing);
    fs::remove_all(root_ / "temp");
    fs::create_directories(root_ / "temp");
    for (const std::string& name : stale) std::ofstream(root_ / "temp" / name) << "earlier " + name;
    std::vector<FixtureEntry> entries = {{"Test Game.ini", c.settings}};
    for (const std::string& name : c.images) entries.push_back({name, "current " + name});
    Choose("Test Game.zip", entries);
    ASSERT_EQ(LoadMessage(), "");
    EXPECT_EQ(state_.missingEntry, c.missing);
    lines_.clear();
    errorLines_.clear();
    started_.clear();
    StartGame(state_, platform_);
    EXPECT_EQ(lines_, c.lines);
    EXPECT_EQ(errorLines_,
              std::vector<std::string>{"Not started: the game archive has no entry \"" + c.missing + "\""});
    EXPECT_EQ(started_, std::vector<std::vector<std::string>>{});
    // Nothing in "./temp/" is deleted, and the stale file is left as it was.
    EXPECT_EQ(TempFiles().size(), stale.size());
    EXPECT_EQ(ReadWholeFile(root_ / "temp" / c.missing), "earlier " + c.missing);
  }
}

// The middle load, without a snapshot, refuses to start even though the first load left "Test
// Game.vsf" in temp. The third load, which has the snapshot again, starts normally.
TEST_F(GameArchiveTest, OnlyTheCurrentLoadDecidesWhetherTheSnapshotIsThere) {
  const std::string settings = "Title=Test Game\r\nDisks=\r\nSID=0\r\nLoad=VSF\r\n";
  const std::vector<std::string> snapshotArgs = {"x64.exe", "-autostart", "temp/Test Game.vsf"};
  Choose("Test Game.zip", {{"Test Game.ini", settings}, {"Test Game.vsf", "snapshot"}});
  ASSERT_EQ(LoadMessage(), "");
  StartGame(state_, platform_);
  Choose("Test Game.zip", {{"Test Game.ini", settings}});
  ASSERT_EQ(LoadMessage(), "");
  StartGame(state_, platform_);
  Choose("Test Game.zip", {{"Test Game.ini", settings}, {"Test Game.vsf", "snapshot"}});
  ASSERT_EQ(LoadMessage(), "");
  StartGame(state_, platform_);
  EXPECT_EQ(started_, (std::vector<std::vector<std::string>>{snapshotArgs, snapshotArgs}));
  EXPECT_EQ(errorLines_, std::vector<std::string>{"Not started: the game archive has no entry \"Test Game.vsf\""});
}

// StartGame leaves gameFile and sidTune as they were, so each further call starts another emulator
// on the same game.
TEST_F(GameArchiveTest, EachStartClickStartsAnotherEmulator) {
  Choose("Foo.zip", {{"Foo.ini", "Load=d64\r\n"}, {"Foo.d64", "disk"}});
  ASSERT_EQ(LoadMessage(), "");
  StartGame(state_, platform_);
  StartGame(state_, platform_);
  EXPECT_EQ(started_.size(), 2u);
  EXPECT_EQ(state_.gameFile, chosen_);
  EXPECT_EQ(state_.sidTune, player_);
}

}  // namespace
